/*
 * Gathers facts about local files and reads them. One stat-to-LocalFileInfo conversion serves both
 * the path lookup and the handle lookup. A whole-file read is bounded by a size limit, and a
 * reader keeps one handle open and fetches byte ranges by offset. Only regular files report a
 * nonzero size or can be read whole.
 */
#include "platform/local_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace zq {
namespace {

LocalFileInfo InfoOf(const struct stat& info) {
  LocalFileInfo facts;
  facts.kind = S_ISREG(info.st_mode)   ? LocalFileInfo::Kind::kRegular
               : S_ISDIR(info.st_mode) ? LocalFileInfo::Kind::kFolder
                                       : LocalFileInfo::Kind::kOther;
  facts.size = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
  facts.lastWriteSeconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
  return facts;
}

// Turns an allocation failure into false, so an oversized file yields kNoMemory instead of an
// exception.
bool Resize(std::vector<std::uint8_t>& bytes, std::size_t size) {
  try {
    bytes.resize(size);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

bool IsSingleEntryName(std::string_view name) {
  // Accepts exactly one path component: "a.txt" passes, while "", ".", ".." and "dir/a" fail.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

std::optional<LocalFileInfo> LocalFileInfoOf(const std::filesystem::path& path, bool followLinks) {
  struct stat info {};
  const int result = followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
  if (result != 0) {
    return std::nullopt;
  }
  return InfoOf(info);
}

LocalReadResult ReadWholeLocalFile(const std::string& path, std::uint64_t largest,
                                   std::vector<std::uint8_t>& out, int& error) {
  error = 0;
  out.clear();
  // O_NONBLOCK stops an open on a FIFO from waiting for a writer; such a file is refused right
  // after by the type check.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = errno;
    return LocalReadResult::kOpenFailed;
  }
  struct stat info {};
  const bool statted = ::fstat(fd, &info) == 0;
  if (!statted) {
    error = errno;
  }
  // Devices, FIFOs and sockets count as open failures. A folder opens but then becomes a read
  // failure below, as does a failed fstat.
  if (statted && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
    ::close(fd);
    return LocalReadResult::kOpenFailed;
  }
  LocalReadResult result = LocalReadResult::kOk;
  // With largest 1000, a 1001-byte file gives kReadFailed with error 0, and nothing is read.
  if (!statted || !S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) > largest) {
    result = LocalReadResult::kReadFailed;
  } else if (!Resize(out, static_cast<std::size_t>(info.st_size))) {
    result = LocalReadResult::kNoMemory;
  } else {
    std::size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
      if (n < 0 && errno == EINTR) {
        continue;
      }
      // A 0 before the stat size is reached means the file shrank while being read; it reports
      // kReadFailed with error 0.
      if (n <= 0) {
        error = n < 0 ? errno : 0;
        result = LocalReadResult::kReadFailed;
        break;
      }
      done += static_cast<std::size_t>(n);
    }
  }
  ::close(fd);
  // Any failure leaves out empty, so callers never see partial contents.
  if (result != LocalReadResult::kOk) {
    out.clear();
  }
  return result;
}

// A failed open leaves the handle negative, which IsOpen and Info report.
PositionedReader::PositionedReader(const std::string& path)
    : handle_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}

PositionedReader::~PositionedReader() {
  if (handle_ >= 0) {
    ::close(static_cast<int>(handle_));
  }
}

bool PositionedReader::IsOpen() const {
  return handle_ >= 0;
}

std::optional<LocalFileInfo> PositionedReader::Info() const {
  struct stat info {};
  if (handle_ < 0 || ::fstat(static_cast<int>(handle_), &info) != 0) {
    return std::nullopt;
  }
  return InfoOf(info);
}

// Reads until the span is full or end of file, retrying interrupts. It returns the bytes read,
// fewer than asked only at end of file, or -1 on an error. pread keeps no shared file position, so
// calls at different offsets do not disturb each other.
std::int64_t PositionedReader::ReadAt(std::int64_t offset, std::span<std::uint8_t> out) const {
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t got = ::pread(static_cast<int>(handle_), out.data() + done, out.size() - done,
                                static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return -1;
    }
    if (got == 0) {
      break;
    }
    done += static_cast<std::size_t>(got);
  }
  return static_cast<std::int64_t>(done);
}

}  // namespace zq
