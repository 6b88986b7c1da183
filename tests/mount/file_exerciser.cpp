#include "mount/file_exerciser.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <vector>

namespace zq::test {

namespace {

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
};

// How often each operation comes, out of the sum.
constexpr struct {
  Op op;
  int weight;
} kMix[] = {
    {Op::kRead, 15},        {Op::kWrite, 25},         {Op::kMapRead, 8}, {Op::kMapWrite, 10},
    {Op::kTruncate, 8},     {Op::kPathTruncate, 3},   {Op::kFsync, 5},   {Op::kReopen, 10},
    {Op::kSecondReader, 4}, {Op::kSecondAppender, 4}, {Op::kRemount, 1},
};

std::string Hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
  return text;
}

// A run's state: the open file, the bytes it must hold, and which step wrote
// each of them (0: a hole or an extension, read as zeros).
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
    if (failure_.empty()) {
      failure_ = what;
    }
  }
  std::string Errno(const char* call) { return std::string(call) + ": " + std::strerror(errno); }

  // The byte a write of this step puts at `offset`: the step, plus one at
  // odd offsets, so that bytes out of place name the write they came from.
  std::uint8_t Pattern(std::uint64_t offset) const {
    return static_cast<std::uint8_t>(step_ + static_cast<int>(offset & 1));
  }

  void Resize(std::size_t size) {
    model_.resize(size, 0);
    writer_.resize(size, 0);
  }

  // The range an operation works on: an offset below `limit` and a length
  // that stays within `end`.
  std::pair<std::size_t, std::size_t> Range(std::size_t limit, std::size_t end) {
    const std::size_t offset = Below(limit);
    const std::size_t length = 1 + Below(setup_.maxTransfer);
    return {offset, std::min(length, end - offset)};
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
    }
  }

  // Another descriptor opened for reading, read whole and closed while the
  // first stays open.
  void DoSecondReader() {
    Log("second descriptor: read whole (size " + Hex(model_.size()) + ")");
    const int other = ::open(setup_.file.c_str(), O_RDONLY);
    if (other < 0) {
      return Fail(Errno("open for reading"));
    }
    std::vector<std::uint8_t> got(model_.size() + 1);
    const ssize_t n = ::pread(other, got.data(), got.size(), 0);
    const int readError = errno;
    if (::close(other) != 0) {
      return Fail(Errno("close of the reader"));
    }
    if (n < 0) {
      errno = readError;
      return Fail(Errno("pread of the reader"));
    }
    got.resize(static_cast<std::size_t>(n));
    Compare("second reader", 0, model_.size() + 1, got);
  }

  // Another descriptor opened with O_APPEND writes at the end and is
  // closed, which sends the whole file, the first's writes too.
  void DoSecondAppender() {
    const std::size_t length =
        std::min<std::size_t>(1 + Below(setup_.maxTransfer), setup_.maxFileSize - model_.size());
    Log("second descriptor: append +" + Hex(length) + " (size " + Hex(model_.size()) + ")");
    const int other = ::open(setup_.file.c_str(), O_WRONLY | O_APPEND);
    if (other < 0) {
      return Fail(Errno("open for appending"));
    }
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
      bytes[i] = Pattern(model_.size() + i);
    }
    const ssize_t n = ::write(other, bytes.data(), length);
    const int writeError = errno;
    if (::close(other) != 0) {
      return Fail(Errno("close of the appender"));
    }
    if (n != static_cast<ssize_t>(length)) {
      errno = writeError;
      return Fail(n < 0 ? Errno("append") : "append wrote " + std::to_string(n) + " bytes");
    }
    Store(model_.size(), bytes);
    CheckCard("after the appender's close");
  }

  void DoRead() {
    if (model_.empty()) {
      Log("read (empty file)");
      char byte = 0;
      const ssize_t n = ::pread(fd_, &byte, 1, 0);
      if (n != 0) {
        Fail("read of an empty file returned " + std::to_string(n));
      }
      return;
    }
    const auto [offset, length] = Range(model_.size(), model_.size());
    Log("read " + Hex(offset) + " +" + Hex(length));
    std::vector<std::uint8_t> got(length);
    const ssize_t n = ::pread(fd_, got.data(), length, static_cast<off_t>(offset));
    if (n < 0) {
      return Fail(Errno("pread"));
    }
    got.resize(static_cast<std::size_t>(n));
    Compare("read", offset, length, got);
  }

  void DoWrite() {
    const auto [offset, length] = Range(setup_.maxFileSize, setup_.maxFileSize);
    Log("write " + Hex(offset) + " +" + Hex(length) + " (size " + Hex(model_.size()) + ")");
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
      bytes[i] = Pattern(offset + i);
    }
    const ssize_t n = ::pwrite(fd_, bytes.data(), length, static_cast<off_t>(offset));
    if (n != static_cast<ssize_t>(length)) {
      return Fail(n < 0 ? Errno("pwrite") : "pwrite wrote " + std::to_string(n) + " bytes");
    }
    Store(offset, bytes);
  }

  void Store(std::size_t offset, const std::vector<std::uint8_t>& bytes) {
    Resize(std::max(model_.size(), offset + bytes.size()));
    std::copy(bytes.begin(), bytes.end(), model_.begin() + static_cast<std::ptrdiff_t>(offset));
    std::fill_n(writer_.begin() + static_cast<std::ptrdiff_t>(offset), bytes.size(), step_);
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
    if (model_.empty()) {
      Log("mapread (empty file: nothing to map)");
      return;
    }
    const auto [offset, length] = Range(model_.size(), model_.size());
    Log("mapread " + Hex(offset) + " +" + Hex(length));
    const Mapping map = Map(offset, length, PROT_READ);
    if (map.base == MAP_FAILED) {
      return Fail(Errno("mmap"));
    }
    const std::vector<std::uint8_t> got(map.at, map.at + length);
    ::munmap(map.base, map.size);
    Compare("mapread", offset, length, got);
  }

  // Writes through a shared mapping, the file first made long enough, as
  // programs must; half the time msync(MS_SYNC) then puts it on the card.
  void DoMapWrite() {
    const auto [offset, length] = Range(setup_.maxFileSize, setup_.maxFileSize);
    const bool sync = Below(2) == 0;
    Log("mapwrite " + Hex(offset) + " +" + Hex(length) + " (size " + Hex(model_.size()) + ")" +
        (sync ? " msync" : ""));
    if (offset + length > model_.size()) {
      if (::ftruncate(fd_, static_cast<off_t>(offset + length)) != 0) {
        return Fail(Errno("ftruncate before mapwrite"));
      }
      Resize(offset + length);
    }
    const Mapping map = Map(offset, length, PROT_READ | PROT_WRITE);
    if (map.base == MAP_FAILED) {
      return Fail(Errno("mmap"));
    }
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
      bytes[i] = Pattern(offset + i);
    }
    std::memcpy(map.at, bytes.data(), length);
    Store(offset, bytes);
    if (sync && ::msync(map.base, map.size, MS_SYNC) != 0) {
      ::munmap(map.base, map.size);
      return Fail(Errno("msync"));
    }
    ::munmap(map.base, map.size);
    if (sync) {
      CheckCard("after msync");
    }
  }

  void DoTruncate(bool byPath) {
    const std::size_t size = Below(setup_.maxFileSize + 1);
    Log(std::string(byPath ? "truncate(path) " : "ftruncate ") + Hex(model_.size()) + " -> " +
        Hex(size));
    const int r = byPath ? ::truncate(setup_.file.c_str(), static_cast<off_t>(size))
                         : ::ftruncate(fd_, static_cast<off_t>(size));
    if (r != 0) {
      return Fail(Errno(byPath ? "truncate" : "ftruncate"));
    }
    Resize(size);
  }

  void DoFsync() {
    Log("fsync (size " + Hex(model_.size()) + ")");
    if (::fsync(fd_) != 0) {
      return Fail(Errno("fsync"));
    }
    CheckCard("after fsync");
  }

  // Closes the file, sees what reached the card, and opens it again (in a
  // new mount when `remount`); one time in eight with O_TRUNC.
  void DoReopen(bool remount) {
    const bool truncating = Below(8) == 0;
    Log(std::string(remount ? "close, remount and reopen" : "close and reopen") +
        (truncating ? " with O_TRUNC" : "") + " (size " + Hex(model_.size()) + ")");
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) {
      return Fail(Errno("close"));
    }
    CheckCard("after close");
    if (!failure_.empty()) {
      return;
    }
    if (remount && !setup_.remount()) {
      return Fail("the card could not be mounted again");
    }
    switch (Below(4)) {
      case 0:
        ChangeClosedFile(false);
        break;
      case 1:
        ChangeClosedFile(true);
        break;
      default:
        break;
    }
    if (!failure_.empty()) {
      return;
    }
    fd_ = ::open(setup_.file.c_str(), O_RDWR | (truncating ? O_TRUNC : 0));
    if (fd_ < 0) {
      return Fail(Errno("reopen"));
    }
    if (truncating) {
      Resize(0);
    }
  }

  // While no program holds the file: a truncate(2) by name, or an open,
  // one write and a close; either reaches the card at once.
  void ChangeClosedFile(bool truncate) {
    if (truncate) {
      const std::size_t size = Below(setup_.maxFileSize + 1);
      Log("  while closed: truncate(path) " + Hex(model_.size()) + " -> " + Hex(size));
      if (::truncate(setup_.file.c_str(), static_cast<off_t>(size)) != 0) {
        return Fail(Errno("truncate of the closed file"));
      }
      Resize(size);
      return CheckCard("after truncate(path)");
    }
    const auto [offset, length] = Range(setup_.maxFileSize, setup_.maxFileSize);
    Log("  while closed: open, write " + Hex(offset) + " +" + Hex(length) + ", close");
    const int other = ::open(setup_.file.c_str(), O_WRONLY);
    if (other < 0) {
      return Fail(Errno("open for writing"));
    }
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
      bytes[i] = Pattern(offset + i);
    }
    const ssize_t n = ::pwrite(other, bytes.data(), length, static_cast<off_t>(offset));
    const int writeError = errno;
    if (::close(other) != 0) {
      return Fail(Errno("close of the writer"));
    }
    if (n != static_cast<ssize_t>(length)) {
      errno = writeError;
      return Fail(n < 0 ? Errno("pwrite") : "pwrite wrote " + std::to_string(n) + " bytes");
    }
    Store(offset, bytes);
    CheckCard("after the writer's close");
  }

  // The file's size as the open file and its name show it, and its whole
  // content read back.
  void CheckThroughTheMount() {
    if (fd_ < 0) {
      return;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
      return Fail(Errno("fstat"));
    }
    if (static_cast<std::size_t>(info.st_size) != model_.size()) {
      return Fail("fstat size " + Hex(static_cast<std::uint64_t>(info.st_size)) + ", expected " +
                  Hex(model_.size()));
    }
    if (::stat(setup_.file.c_str(), &info) != 0) {
      return Fail(Errno("stat"));
    }
    if (static_cast<std::size_t>(info.st_size) != model_.size()) {
      return Fail("stat size " + Hex(static_cast<std::uint64_t>(info.st_size)) + ", expected " +
                  Hex(model_.size()));
    }
    std::vector<std::uint8_t> got(model_.size() + 1);
    const ssize_t n = ::pread(fd_, got.data(), got.size(), 0);
    if (n < 0) {
      return Fail(Errno("pread of the whole file"));
    }
    got.resize(static_cast<std::size_t>(n));
    Compare("whole-file read", 0, model_.size() + 1, got);
  }

  // What the console holds once a close or a sync has returned.
  void CheckCard(const std::string& when) {
    std::ifstream in(setup_.cardCopy, std::ios::binary);
    if (!in) {
      return Fail("card file missing " + when + " (expected " + Hex(model_.size()) + " bytes)");
    }
    const std::vector<std::uint8_t> got{std::istreambuf_iterator<char>(in), {}};
    Compare("card file " + when, 0, model_.size() + 1, got);
  }

  // `got` against the model's [offset, offset + length) cut at its end.
  void Compare(const std::string& what, std::size_t offset, std::size_t length,
               const std::vector<std::uint8_t>& got) {
    const std::size_t end = std::min(model_.size(), offset + length);
    const std::size_t expected = end > offset ? end - offset : 0;
    std::ostringstream out;
    if (got.size() != expected) {
      out << what << ": " << Hex(got.size()) << " bytes at " << Hex(offset) << ", expected "
          << Hex(expected) << "; ";
    }
    const std::size_t common = std::min(got.size(), expected);
    std::size_t first = common;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < common; ++i) {
      if (got[i] != model_[offset + i]) {
        first = std::min(first, i);
        ++differing;
      }
    }
    if (differing > 0) {
      const std::size_t at = offset + first;
      out << what << ": " << differing << " bytes differ, the first at " << Hex(at)
          << " (expected from step " << writer_[at] << ")\n  expected:";
      for (std::size_t i = first; i < std::min(common, first + 16); ++i) {
        out << ' ' << Hex(model_[offset + i]);
      }
      out << "\n  read:    ";
      for (std::size_t i = first; i < std::min(common, first + 16); ++i) {
        out << ' ' << Hex(got[i]);
      }
    }
    if (!out.str().empty()) {
      Fail(out.str());
    }
  }

  std::string Report() const {
    std::ostringstream out;
    out << "seed " << setup_.seed << ", step " << step_ - 1 << " of " << setup_.operations << ": "
        << failure_ << "\nfile size expected " << Hex(model_.size()) << "\nlast operations:\n";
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
  std::vector<std::uint8_t> model_;
  std::vector<int> writer_;
  std::deque<std::string> history_;
  std::string failure_;
};

}  // namespace

ExerciserOutcome RunExerciser(const ExerciserSetup& setup) {
  return Exerciser(setup).Run();
}

}  // namespace zq::test
