#include "mount/file_exerciser.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "mount/expected_bytes.h"

namespace zq::test {

namespace {

namespace fs = std::filesystem;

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

// How often each operation comes, out of the sum.
constexpr struct {
  Op op;
  int weight;
} kMix[] = {
    {Op::kRead, 15},        {Op::kWrite, 25},         {Op::kMapRead, 8}, {Op::kMapWrite, 10},
    {Op::kTruncate, 8},     {Op::kPathTruncate, 3},   {Op::kFsync, 5},   {Op::kReopen, 10},
    {Op::kSecondReader, 4}, {Op::kSecondAppender, 4}, {Op::kRemount, 1}, {Op::kConsoleAway, 1},
};

std::optional<std::vector<std::uint8_t>> ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  return std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in), {}};
}

// A run's state: the open file, the bytes it must hold, and the bytes the
// card must hold (none before the file first reached it).
class Exerciser {
 public:
  explicit Exerciser(const ExerciserSetup& setup) : setup_(setup), random_(setup.seed) {}
  ~Exerciser() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }

  ExerciserOutcome Run() {
    ExerciserOutcome outcome;
    fd_ = ::open(setup_.file.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (fd_ < 0) {
      Fail("open(O_CREAT) failed: " + std::string(std::strerror(errno)));
    }
    for (step_ = 1; step_ <= setup_.operations && failure_.empty(); ++step_) {
      DoOne(Pick());
      if (failure_.empty()) {
        CheckThroughTheMount();
      }
    }
    outcome.steps = std::min(step_ - 1, setup_.operations);
    outcome.passed = failure_.empty();
    if (!outcome.passed) {
      outcome.report = Report();
    }
    return outcome;
  }

 private:
  std::uint64_t Below(std::uint64_t bound) { return bound == 0 ? 0 : random_() % bound; }

  Op Pick() {
    int total = 0;
    for (const auto& entry : kMix) {
      total += entry.weight;
    }
    int roll = static_cast<int>(Below(static_cast<std::uint64_t>(total)));
    for (const auto& entry : kMix) {
      if (roll < entry.weight) {
        return entry.op;
      }
      roll -= entry.weight;
    }
    return Op::kRead;
  }

  void Log(const std::string& line) {
    const std::string entry = "step " + std::to_string(step_) + ": " + line;
    if (setup_.trace) {
      setup_.trace(entry);
    }
    history_.push_back(entry);
    while (history_.size() > static_cast<std::size_t>(setup_.historyShown)) {
      history_.pop_front();
    }
  }

  void Fail(const std::string& what) {
    if (failure_.empty() && !what.empty()) {
      failure_ = what;
    }
  }
  static std::string Errno(const std::string& call, int error) {
    return call + ": " + std::strerror(error);
  }

  // The bytes a write of this step puts at [offset, offset + length): the
  // step, plus one at odd offsets, so that bytes out of place name the
  // write they came from.
  std::vector<std::uint8_t> Pattern(std::size_t offset, std::size_t length) const {
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
      bytes[i] = static_cast<std::uint8_t>(step_ + static_cast<int>((offset + i) & 1));
    }
    return bytes;
  }

  // The range an operation works on: an offset below `limit` and a length
  // that stays within `end`.
  std::pair<std::size_t, std::size_t> Range(std::size_t limit, std::size_t end) {
    const std::size_t offset = Below(limit);
    const std::size_t length = 1 + Below(setup_.maxTransfer);
    return {offset, std::min(length, end - offset)};
  }

  // Whether a call that failed with `error` was refused for want of room:
  // allowed only for a file larger than what surely fits.
  bool RefusedForRoom(int error, std::size_t size, const std::string& call) {
    if (error == ENOSPC && size > setup_.surelyFits) {
      Log("  " + call + ": no room on the card for " + Hex(size) + " bytes");
      return true;
    }
    Fail(Errno(call, error));
    return false;
  }

  // After a call that sends the file (a close, a sync, a truncation by name
  // of a file no program writes): the card holds what the file holds, or,
  // when the send was refused for want of room, what it held before.
  void AfterSend(int result, int error, const std::string& call) {
    if (setup_.localOnly) {
      return result == 0 ? CheckCard("after " + call) : Fail(Errno(call, error));
    }
    if (result == 0) {
      card_ = model_;
    } else if (!RefusedForRoom(error, model_.Size(), call)) {
      return;
    }
    CheckCard("after " + call);
  }

  void DoOne(Op op) {
    switch (op) {
      case Op::kRead:
        return DoRead();
      case Op::kWrite:
        return DoWrite();
      case Op::kMapRead:
        return DoMapRead();
      case Op::kMapWrite:
        return DoMapWrite();
      case Op::kTruncate:
      case Op::kPathTruncate:
        return DoTruncate(op == Op::kPathTruncate);
      case Op::kFsync:
        return DoFsync();
      case Op::kReopen:
        return DoReopen(false);
      case Op::kRemount:
        return DoReopen(static_cast<bool>(setup_.remount));
      case Op::kSecondReader:
        return DoSecondReader();
      case Op::kSecondAppender:
        return DoSecondAppender();
      case Op::kConsoleAway:
        return DoConsoleAway();
    }
  }

  // The console goes while the file is open; its close has to send what
  // is unsent and cannot. Back, the file still holds what was written.
  void DoConsoleAway() {
    if (!setup_.consoleAway) {
      return;
    }
    Log("console stopped, close, console started, reopen (size " + Hex(model_.Size()) + ")");
    setup_.consoleAway();
    const int closed = ::close(fd_);
    const int error = errno;
    fd_ = -1;
    if (closed != 0 && error == EIO && !setup_.localOnly) {
      Log("  close: " + std::string(std::strerror(error)));
      CheckCard("after a close with the console gone");
    } else {
      AfterSend(closed, error, "close with the console gone");
    }
    if (!setup_.consoleBack()) {
      return Fail("the console did not start again");
    }
    if (!failure_.empty()) {
      return;
    }
    fd_ = ::open(setup_.file.c_str(), O_RDWR | (card_ ? 0 : O_CREAT), 0644);
    if (fd_ < 0) {
      return Fail(Errno("reopen with the console back", errno));
    }
  }

  void DoRead() {
    if (model_.Size() == 0) {
      Log("read (empty file)");
      char byte = 0;
      const ssize_t n = ::pread(fd_, &byte, 1, 0);
      if (n != 0) {
        Fail("read of an empty file returned " + std::to_string(n));
      }
      return;
    }
    const auto [offset, length] = Range(model_.Size(), model_.Size());
    Log("read " + Hex(offset) + " +" + Hex(length));
    std::vector<std::uint8_t> got(length);
    const ssize_t n = ::pread(fd_, got.data(), length, static_cast<off_t>(offset));
    if (n < 0) {
      return Fail(Errno("pread", errno));
    }
    got.resize(static_cast<std::size_t>(n));
    Fail(model_.Differences("read", offset, length, got));
  }

  void DoWrite() {
    const auto [offset, length] = Range(setup_.maxFileSize, setup_.maxFileSize);
    Log("write " + Hex(offset) + " +" + Hex(length) + " (size " + Hex(model_.Size()) + ")");
    const std::vector<std::uint8_t> bytes = Pattern(offset, length);
    const ssize_t n = ::pwrite(fd_, bytes.data(), length, static_cast<off_t>(offset));
    if (n != static_cast<ssize_t>(length)) {
      return Fail(n < 0 ? Errno("pwrite", errno) : "pwrite wrote " + std::to_string(n) + " bytes");
    }
    model_.Store(offset, bytes, step_);
  }

  // A shared mapping of [offset, offset + length), from the page it starts in.
  struct Mapping {
    void* base = MAP_FAILED;
    std::size_t size = 0;
    std::uint8_t* at = nullptr;
  };
  Mapping Map(std::size_t offset, std::size_t length, int protection) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t start = offset / page * page;
    Mapping map;
    map.size = offset - start + length;
    map.base = ::mmap(nullptr, map.size, protection, MAP_SHARED, fd_, static_cast<off_t>(start));
    if (map.base != MAP_FAILED) {
      map.at = static_cast<std::uint8_t*>(map.base) + (offset - start);
    }
    return map;
  }

  void DoMapRead() {
    if (model_.Size() == 0) {
      Log("mapread (empty file: nothing to map)");
      return;
    }
    const auto [offset, length] = Range(model_.Size(), model_.Size());
    Log("mapread " + Hex(offset) + " +" + Hex(length));
    const Mapping map = Map(offset, length, PROT_READ);
    if (map.base == MAP_FAILED) {
      return Fail(Errno("mmap", errno));
    }
    const std::vector<std::uint8_t> got(map.at, map.at + length);
    ::munmap(map.base, map.size);
    Fail(model_.Differences("mapread", offset, length, got));
  }

  // Writes through a shared mapping, the file first made long enough, as
  // programs must; half the time msync(MS_SYNC) then puts it on the card.
  void DoMapWrite() {
    const auto [offset, length] = Range(setup_.maxFileSize, setup_.maxFileSize);
    const bool sync = Below(2) == 0;
    Log("mapwrite " + Hex(offset) + " +" + Hex(length) + " (size " + Hex(model_.Size()) + ")" +
        (sync ? " msync" : ""));
    if (offset + length > model_.Size()) {
      if (::ftruncate(fd_, static_cast<off_t>(offset + length)) != 0) {
        RefusedForRoom(errno, offset + length, "ftruncate before mapwrite");
        return;
      }
      model_.Resize(offset + length);
    }
    const Mapping map = Map(offset, length, PROT_READ | PROT_WRITE);
    if (map.base == MAP_FAILED) {
      return Fail(Errno("mmap", errno));
    }
    const std::vector<std::uint8_t> bytes = Pattern(offset, length);
    std::memcpy(map.at, bytes.data(), length);
    model_.Store(offset, bytes, step_);
    const int synced = sync ? ::msync(map.base, map.size, MS_SYNC) : 0;
    const int error = errno;
    ::munmap(map.base, map.size);
    if (sync) {
      AfterSend(synced, error, "msync");
    }
  }

  // A truncation to a size the card has no room for is refused at once
  // and changes nothing.
  void DoTruncate(bool byPath) {
    const std::size_t size = Below(setup_.maxFileSize + 1);
    const std::string call = byPath ? "truncate(path)" : "ftruncate";
    Log(call + " " + Hex(model_.Size()) + " -> " + Hex(size));
    const int r = byPath ? ::truncate(setup_.file.c_str(), static_cast<off_t>(size))
                         : ::ftruncate(fd_, static_cast<off_t>(size));
    if (r == 0) {
      model_.Resize(size);
    } else {
      RefusedForRoom(errno, size, call);
    }
  }

  void DoFsync() {
    Log("fsync (size " + Hex(model_.Size()) + ")");
    const int r = ::fsync(fd_);
    AfterSend(r, errno, "fsync");
  }

  // Another descriptor opened for reading, read whole and closed while the
  // first stays open.
  void DoSecondReader() {
    Log("second descriptor: read whole (size " + Hex(model_.Size()) + ")");
    const int other = ::open(setup_.file.c_str(), O_RDONLY);
    if (other < 0) {
      return Fail(Errno("open for reading", errno));
    }
    std::vector<std::uint8_t> got(model_.Size() + 1);
    const ssize_t n = ::pread(other, got.data(), got.size(), 0);
    const int readError = errno;
    if (::close(other) != 0) {
      return Fail(Errno("close of the reader", errno));
    }
    if (n < 0) {
      return Fail(Errno("pread of the reader", readError));
    }
    got.resize(static_cast<std::size_t>(n));
    Fail(model_.Differences("second reader", 0, model_.Size() + 1, got));
  }

  // Another descriptor opened with O_APPEND writes at the end and is
  // closed, which sends the whole file, the first's writes too.
  void DoSecondAppender() {
    const std::size_t length =
        std::min<std::size_t>(1 + Below(setup_.maxTransfer), setup_.maxFileSize - model_.Size());
    Log("second descriptor: append +" + Hex(length) + " (size " + Hex(model_.Size()) + ")");
    WriteAndClose(O_WRONLY | O_APPEND, model_.Size(), length, "the appender");
  }

  // Opens another descriptor, writes [offset, offset + length) with it and
  // closes it.
  void WriteAndClose(int flags, std::size_t offset, std::size_t length, const std::string& who) {
    const int other = ::open(setup_.file.c_str(), flags, 0644);
    if (other < 0) {
      return Fail(Errno("open of " + who, errno));
    }
    const std::vector<std::uint8_t> bytes = Pattern(offset, length);
    const ssize_t n = (flags & O_APPEND) != 0
                          ? ::write(other, bytes.data(), length)
                          : ::pwrite(other, bytes.data(), length, static_cast<off_t>(offset));
    const int writeError = errno;
    const int closed = ::close(other);
    const int closeError = errno;
    if (n != static_cast<ssize_t>(length)) {
      return Fail(n < 0 ? Errno("write of " + who, writeError)
                        : "write of " + who + " wrote " + std::to_string(n) + " bytes");
    }
    model_.Store(offset, bytes, step_);
    AfterSend(closed, closeError, "close of " + who);
  }

  // Closes the file, sees what reached the card, and opens it again (in a
  // new mount when `remount`); one time in eight with O_TRUNC. Meanwhile,
  // at times, the card's listing expires, or another program truncates or
  // writes the closed file.
  void DoReopen(bool remount) {
    const bool truncating = Below(8) == 0;
    Log(std::string(remount ? "close, remount and reopen" : "close and reopen") +
        (truncating ? " with O_TRUNC" : "") + " (size " + Hex(model_.Size()) + ")");
    const int closed = ::close(fd_);
    fd_ = -1;
    AfterSend(closed, errno, "close");
    if (!failure_.empty()) {
      return;
    }
    if (remount) {
      Remount();
    }
    if (setup_.listingLife.count() > 0 && Below(40) == 0) {
      Log("  while closed: the card's listing expires");
      std::this_thread::sleep_for(setup_.listingLife);
    }
    switch (Below(4)) {
      case 0:
        TruncateClosedFile();
        break;
      case 1: {
        const auto [offset, length] = Range(setup_.maxFileSize, setup_.maxFileSize);
        Log("  while closed: open, write " + Hex(offset) + " +" + Hex(length) + ", close");
        WriteAndClose(O_WRONLY | (card_ ? 0 : O_CREAT), offset, length, "the writer");
        break;
      }
      default:
        break;
    }
    if (!failure_.empty()) {
      return;
    }
    fd_ = ::open(setup_.file.c_str(), O_RDWR | (truncating ? O_TRUNC : 0) | (card_ ? 0 : O_CREAT),
                 0644);
    if (fd_ < 0) {
      return Fail(Errno("reopen", errno));
    }
    if (truncating) {
      model_.Resize(0);
    }
  }

  // A truncate(2) by name while no program holds the file: sent at once. A
  // size the card has no room for is refused and changes nothing.
  void TruncateClosedFile() {
    const std::size_t size = Below(setup_.maxFileSize + 1);
    Log("  while closed: truncate(path) " + Hex(model_.Size()) + " -> " + Hex(size));
    if (!card_ && model_.Size() == 0) {
      return;  // nothing by that name yet
    }
    const int r = ::truncate(setup_.file.c_str(), static_cast<off_t>(size));
    const int error = errno;
    if (r != 0) {
      RefusedForRoom(error, size, "truncate(path)");
      return CheckCard("after a refused truncate(path)");
    }
    model_.Resize(size);
    AfterSend(r, error, "truncate(path)");
  }

  // A new mount of the same card. What the old one could not send, it kept
  // below `keptRoot`, and the card's copy is what the file holds now.
  void Remount() {
    if (!failure_.empty()) {
      return;
    }
    if (!setup_.remount()) {
      return Fail("the card could not be mounted again");
    }
    std::optional<fs::path> kept;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(setup_.keptRoot, ec), end; !ec && it != end;
         it.increment(ec)) {
      if (it->is_regular_file() && it->path().filename() == setup_.file.filename()) {
        kept = it->path();
      }
    }
    if (setup_.localOnly) {
      // Kept when it holds anything, and gone from the mount.
      if (model_.Size() > 0 || kept) {
        Fail(model_.Differences("local content kept at the end of the mount", 0, model_.Size() + 1,
                                kept ? ReadWhole(*kept).value_or(std::vector<std::uint8_t>{})
                                     : std::vector<std::uint8_t>{}));
        if (!kept) {
          Fail("local content not kept at the end of the mount");
        }
        fs::remove(kept.value_or(fs::path()), ec);
      }
      model_ = ExpectedBytes{};
      return;
    }
    if (card_ && card_->bytes == model_.bytes) {
      if (kept) {
        return Fail("content the card holds was kept as unsent: " + kept->string());
      }
      return CheckCard("after the remount");
    }
    // Unsent: the end of the mount sent it, or kept it.
    if (!kept) {
      card_ = model_;
      return CheckCard("after the end of the mount sent what was unsent");
    }
    Log("  the mount kept the unsent content as " + kept->string());
    Fail(model_.Differences("content kept at the end of the mount", 0, model_.Size() + 1,
                            ReadWhole(*kept).value_or(std::vector<std::uint8_t>{})));
    CheckCard("after the end of the mount kept what was unsent");
    fs::remove(*kept, ec);
    model_ = card_.value_or(ExpectedBytes{});
  }

  // The file's size as the open file and its name show it, and its whole
  // content read back.
  void CheckThroughTheMount() {
    if (fd_ < 0) {
      return;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
      return Fail(Errno("fstat", errno));
    }
    if (static_cast<std::size_t>(info.st_size) != model_.Size()) {
      return Fail("fstat size " + Hex(static_cast<std::uint64_t>(info.st_size)) + ", expected " +
                  Hex(model_.Size()));
    }
    if (!ListedInFolder()) {
      return Fail("the folder's listing lacks " + setup_.file.filename().string());
    }
    if (::stat(setup_.file.c_str(), &info) != 0) {
      return Fail(Errno("stat", errno));
    }
    if (static_cast<std::size_t>(info.st_size) != model_.Size()) {
      return Fail("stat size " + Hex(static_cast<std::uint64_t>(info.st_size)) + ", expected " +
                  Hex(model_.Size()));
    }
    std::vector<std::uint8_t> got(model_.Size() + 1);
    const ssize_t n = ::pread(fd_, got.data(), got.size(), 0);
    if (n < 0) {
      return Fail(Errno("pread of the whole file", errno));
    }
    got.resize(static_cast<std::size_t>(n));
    Fail(model_.Differences("whole-file read", 0, model_.Size() + 1, got));
  }

  // Whether a listing of the file's folder (as `ls -l` makes, which may
  // set the sizes the kernel keeps) names the file.
  bool ListedInFolder() {
    DIR* folder = ::opendir(setup_.file.parent_path().c_str());
    if (folder == nullptr) {
      return false;
    }
    bool found = false;
    while (const dirent* entry = ::readdir(folder)) {
      found = found || setup_.file.filename() == entry->d_name;
    }
    ::closedir(folder);
    return found;
  }

  // What the console holds once a close or a sync has returned.
  void CheckCard(const std::string& when) {
    const std::optional<std::vector<std::uint8_t>> got = ReadWhole(setup_.cardCopy);
    if (!card_ || !got) {
      if (card_.has_value() != got.has_value()) {
        Fail(std::string(got ? "card file present " : "card file missing ") + when);
      }
      return;
    }
    Fail(card_->Differences("card file " + when, 0, card_->Size() + 1, *got));
  }

  std::string Report() const {
    std::ostringstream out;
    out << "seed " << setup_.seed << ", step " << step_ - 1 << " of " << setup_.operations << ": "
        << failure_ << "\nfile size expected " << Hex(model_.Size()) << "\nlast operations:\n";
    for (const std::string& line : history_) {
      out << "  " << line << '\n';
    }
    out << "replay: ZQ61_EXERCISER_SEED=" << setup_.seed << " ZQ61_EXERCISER_OPS=" << step_ - 1
        << " (ZQ61_EXERCISER_TRACE=1 lists every step)\n";
    return out.str();
  }

  const ExerciserSetup& setup_;
  std::mt19937_64 random_;
  int fd_ = -1;
  int step_ = 0;
  ExpectedBytes model_;
  std::optional<ExpectedBytes> card_;
  std::deque<std::string> history_;
  std::string failure_;
};

}  // namespace

ExerciserOutcome RunExerciser(const ExerciserSetup& setup) {
  return Exerciser(setup).Run();
}

}  // namespace zq::test
