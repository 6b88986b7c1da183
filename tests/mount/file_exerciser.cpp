#include "mount/file_exerciser.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "mount/exerciser_run.h"

namespace zq::test {

namespace {

using Op = ExerciserRun::Op;

// How often each operation comes, out of the sum.
constexpr struct {
  Op op;
  int weight;
} kMix[] = {
    {Op::kRead, 15},        {Op::kWrite, 25},         {Op::kMapRead, 8}, {Op::kMapWrite, 10},
    {Op::kTruncate, 8},     {Op::kPathTruncate, 3},   {Op::kFsync, 5},   {Op::kReopen, 10},
    {Op::kSecondReader, 4}, {Op::kSecondAppender, 4}, {Op::kRemount, 1}, {Op::kConsoleAway, 1},
};

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  return std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in), {}};
}

ExerciserOutcome ExerciserRun::Run() {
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

ExerciserRun::Op ExerciserRun::Pick() {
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

void ExerciserRun::Log(const std::string& line) {
  const std::string entry = "step " + std::to_string(step_) + ": " + line;
  if (setup_.trace) {
    setup_.trace(entry);
  }
  history_.push_back(entry);
  while (history_.size() > static_cast<std::size_t>(setup_.historyShown)) {
    history_.pop_front();
  }
}

void ExerciserRun::Fail(const std::string& what) {
  if (failure_.empty() && !what.empty()) {
    failure_ = what;
  }
}

std::string ExerciserRun::Errno(const std::string& call, int error) {
  return call + ": " + std::strerror(error);
}

// The bytes a write of this step puts at [offset, offset + length): the
// step, plus one at odd offsets, so that bytes out of place name the
// write they came from.
std::vector<std::uint8_t> ExerciserRun::Pattern(std::size_t offset, std::size_t length) const {
  std::vector<std::uint8_t> bytes(length);
  for (std::size_t i = 0; i < length; ++i) {
    bytes[i] = static_cast<std::uint8_t>(step_ + static_cast<int>((offset + i) & 1));
  }
  return bytes;
}

// The range an operation works on: an offset below `limit` and a length
// that stays within `end`.
std::pair<std::size_t, std::size_t> ExerciserRun::Range(std::size_t limit, std::size_t end) {
  const std::size_t offset = Below(limit);
  const std::size_t length = 1 + Below(setup_.maxTransfer);
  return {offset, std::min(length, end - offset)};
}

// Whether a call that failed with `error` was refused for want of room:
// allowed only for a file larger than what surely fits.
bool ExerciserRun::RefusedForRoom(int error, std::size_t size, const std::string& call) {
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
void ExerciserRun::AfterSend(int result, int error, const std::string& call) {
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

void ExerciserRun::DoOne(Op op) {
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

void ExerciserRun::DoRead() {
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

void ExerciserRun::DoWrite() {
  const auto [offset, length] = Range(setup_.maxFileSize, setup_.maxFileSize);
  Log("write " + Hex(offset) + " +" + Hex(length) + " (size " + Hex(model_.Size()) + ")");
  const std::vector<std::uint8_t> bytes = Pattern(offset, length);
  const ssize_t n = ::pwrite(fd_, bytes.data(), length, static_cast<off_t>(offset));
  if (n < 0 && offset > model_.Size()) {
    RefusedForRoom(errno, offset + length, "pwrite past the end");
    return;
  }
  if (n != static_cast<ssize_t>(length)) {
    return Fail(n < 0 ? Errno("pwrite", errno) : "pwrite wrote " + std::to_string(n) + " bytes");
  }
  model_.Store(offset, bytes, step_);
}

ExerciserRun::Mapping ExerciserRun::Map(std::size_t offset, std::size_t length, int protection) {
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

void ExerciserRun::DoMapRead() {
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
void ExerciserRun::DoMapWrite() {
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
void ExerciserRun::DoTruncate(bool byPath) {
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

void ExerciserRun::DoFsync() {
  Log("fsync (size " + Hex(model_.Size()) + ")");
  const int r = ::fsync(fd_);
  AfterSend(r, errno, "fsync");
}

// The file's size as the open file and its name show it, and its whole
// content read back.
void ExerciserRun::CheckThroughTheMount() {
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
bool ExerciserRun::ListedInFolder() {
  // A folder that cannot be opened at all (EIO while the mount meets a
  // console that has just come back) is tried again for up to 2 s; a
  // listing that opens without the file fails at once.
  DIR* folder = ::opendir(setup_.file.parent_path().c_str());
  for (int tries = 0; folder == nullptr && errno == EIO && tries < 20; ++tries) {
    ::usleep(100 * 1000);
    folder = ::opendir(setup_.file.parent_path().c_str());
  }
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
void ExerciserRun::CheckCard(const std::string& when) {
  const std::optional<std::vector<std::uint8_t>> got = ReadWhole(setup_.cardCopy);
  if (!card_ || !got) {
    if (card_.has_value() != got.has_value()) {
      Fail(std::string(got ? "card file present " : "card file missing ") + when);
    }
    return;
  }
  Fail(card_->Differences("card file " + when, 0, card_->Size() + 1, *got));
}

std::string ExerciserRun::Report() const {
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

ExerciserOutcome RunExerciser(const ExerciserSetup& setup) {
  return ExerciserRun(setup).Run();
}

}  // namespace zq::test
