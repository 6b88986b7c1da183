#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "mount/expected_bytes.h"
#include "mount/file_exerciser.h"

namespace zq::test {

// The whole content of a file; none when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadWhole(const std::filesystem::path& path);

// One run of the exerciser: the open file, the bytes it must hold, and the
// bytes the card must hold (none before the file first reached it).
class ExerciserRun {
 public:
  explicit ExerciserRun(const ExerciserSetup& setup) : setup_(setup), random_(setup.seed) {}
  ~ExerciserRun() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  ExerciserRun(const ExerciserRun&) = delete;
  ExerciserRun& operator=(const ExerciserRun&) = delete;

  ExerciserOutcome Run();

  enum class Op {
    kRead,
    kWrite,
    kMapRead,
    kMapWrite,
    kTruncate,
    kPathTruncate,
    kFsync,
    kReopen,
    kSecondReader,
    kSecondAppender,
    kRemount,
    kConsoleAway,
  };

 private:
  // A shared mapping of [offset, offset + length), from the page it starts in.
  struct Mapping {
    void* base = MAP_FAILED;
    std::size_t size = 0;
    std::uint8_t* at = nullptr;
  };

  std::uint64_t Below(std::uint64_t bound) { return bound == 0 ? 0 : random_() % bound; }
  Op Pick();
  void Log(const std::string& line);
  void Fail(const std::string& what);
  static std::string Errno(const std::string& call, int error);
  // The bytes a write of this step puts at [offset, offset + length): the
  // step, plus one at odd offsets, so that bytes out of place name the
  // write they came from.
  std::vector<std::uint8_t> Pattern(std::size_t offset, std::size_t length) const;
  // The range an operation works on: an offset below `limit` and a length
  // that stays within `end`.
  std::pair<std::size_t, std::size_t> Range(std::size_t limit, std::size_t end);
  // Whether a call that failed with `error` was refused for want of room:
  // allowed only for a file larger than what surely fits.
  bool RefusedForRoom(int error, std::size_t size, const std::string& call);
  // After a call that sends the file (a close, a sync, a truncation by name
  // of a file no program writes): the card holds what the file holds, or,
  // when the send was refused for want of room, what it held before.
  void AfterSend(int result, int error, const std::string& call);
  void DoOne(Op op);
  // The console goes while the file is open; its close has to send what
  // is unsent and cannot. Back, the file still holds what was written.
  void DoConsoleAway();
  void DoRead();
  void DoWrite();
  Mapping Map(std::size_t offset, std::size_t length, int protection);
  void DoMapRead();
  // Writes through a shared mapping, the file first made long enough, as
  // programs must; half the time msync(MS_SYNC) then puts it on the card.
  void DoMapWrite();
  // A truncation to a size the card has no room for is refused at once
  // and changes nothing.
  void DoTruncate(bool byPath);
  void DoFsync();
  // Another descriptor opened for reading, read whole and closed while the
  // first stays open.
  void DoSecondReader();
  // Another descriptor opened with O_APPEND writes at the end and is
  // closed, which sends the whole file, the first's writes too.
  void DoSecondAppender();
  // Opens another descriptor, writes [offset, offset + length) with it and
  // closes it.
  void WriteAndClose(int flags, std::size_t offset, std::size_t length, const std::string& who);
  // Closes the file, sees what reached the card, and opens it again (in a
  // new mount when `remount`); one time in eight with O_TRUNC. Meanwhile,
  // at times, the card's listing expires, or another program truncates or
  // writes the closed file.
  void DoReopen(bool remount);
  // A truncate(2) by name while no program holds the file: sent at once. A
  // size the card has no room for is refused and changes nothing.
  void TruncateClosedFile();
  // A new mount of the same card. What the old one could not send, it kept
  // below `keptRoot`, and the card's copy is what the file holds now.
  void Remount();
  // The file's size as the open file and its name show it, and its whole
  // content read back.
  void CheckThroughTheMount();
  // Whether a listing of the file's folder (as `ls -l` makes, which may
  // set the sizes the kernel keeps) names the file.
  bool ListedInFolder();
  // What the console holds once a close or a sync has returned.
  void CheckCard(const std::string& when);
  std::string Report() const;

  const ExerciserSetup& setup_;
  std::mt19937_64 random_;
  int fd_ = -1;
  int step_ = 0;
  ExpectedBytes model_;
  std::optional<ExpectedBytes> card_;
  std::deque<std::string> history_;
  std::string failure_;
};

}  // namespace zq::test
