// The exerciser's operations around the open file: other descriptors,
// close and reopen, remounts and the console going away.
#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "mount/exerciser_run.h"

namespace zq::test {

namespace fs = std::filesystem;

// The console goes while the file is open; its close has to send what
// is unsent and cannot. Back, the file still holds what was written.
void ExerciserRun::DoConsoleAway() {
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

// Another descriptor opened for reading, read whole and closed while the
// first stays open.
void ExerciserRun::DoSecondReader() {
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
void ExerciserRun::DoSecondAppender() {
  const std::size_t length =
      std::min<std::size_t>(1 + Below(setup_.maxTransfer), setup_.maxFileSize - model_.Size());
  Log("second descriptor: append +" + Hex(length) + " (size " + Hex(model_.Size()) + ")");
  WriteAndClose(O_WRONLY | O_APPEND, model_.Size(), length, "the appender");
}

// Opens another descriptor, writes [offset, offset + length) with it and
// closes it.
void ExerciserRun::WriteAndClose(int flags, std::size_t offset, std::size_t length,
                                 const std::string& who) {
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
  if (n < 0 && offset > model_.Size()) {
    // A hole is a size set: refused at once when the card has no room.
    if (RefusedForRoom(writeError, offset + length, "write of " + who + " past the end")) {
      AfterSend(closed, closeError, "close of " + who);
    }
    return;
  }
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
void ExerciserRun::DoReopen(bool remount) {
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
void ExerciserRun::TruncateClosedFile() {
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
void ExerciserRun::Remount() {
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

}  // namespace zq::test
