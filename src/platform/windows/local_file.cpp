/*
 * Reads local files on Windows through handles opened for shared reading. ReadWholeLocalFile
 * checks the kind and size of the file from its handle before reading it all, and PositionedReader
 * keeps one handle open for reads at any offset. Both read through ReadAtOffset, which gives each
 * read its own OVERLAPPED offset so that no seek is needed.
 */
#include "platform/local_file.h"

#include <algorithm>
#include <new>

#include "platform/utf8_path.h"
#include "platform/windows/win_files.h"

namespace zq {
namespace {

HANDLE OpenForReading(const std::string& path) {
  // Folders open too (to be told apart from what does not open), and other
  // programs may go on reading, writing or removing the file meanwhile.
  return ::CreateFileW(PathFromUtf8(path).c_str(), GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Reads up to `out.size()` bytes at `offset`; -1 with `error` set when a read fails.
std::int64_t ReadAtOffset(HANDLE handle, std::int64_t offset, std::span<std::uint8_t> out,
                          DWORD& error) {
  std::size_t done = 0;
  while (done < out.size()) {
    const auto at = static_cast<std::uint64_t>(offset) + done;
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    // Each call asks for at most 1 GiB, since ReadFile counts in a DWORD; a 3 GiB buffer takes
    // three calls.
    const auto ask = static_cast<DWORD>(std::min<std::size_t>(out.size() - done, 1u << 30));
    DWORD got = 0;
    if (!::ReadFile(handle, out.data() + done, ask, &got, &where)) {
      error = ::GetLastError();
      // Reaching the end early gives a short count, not an error: the bytes read so far are
      // returned.
      if (error == ERROR_HANDLE_EOF) {
        break;
      }
      return -1;
    }
    // A zero count also marks the end of the file, which other programs may shorten while it is
    // open.
    if (got == 0) {
      break;
    }
    done += got;
  }
  return static_cast<std::int64_t>(done);
}

bool Resize(std::vector<std::uint8_t>& bytes, std::size_t size) {
  // A file too large to hold in memory is reported as kNoMemory instead of throwing.
  try {
    bytes.resize(size);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

bool IsSingleEntryName(std::string_view name) {
  // A name is a single entry only if it is not a dot entry and holds no slash, backslash or colon;
  // "a/b" and "C:x" fail.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\:") == std::string_view::npos;
}

std::optional<LocalFileInfo> LocalFileInfoOf(const std::filesystem::path& path, bool followLinks) {
  const win::Handle file(win::OpenForAttributes(path, followLinks));
  if (!file.Valid()) {
    return std::nullopt;
  }
  return win::InfoOfHandle(file.Get(), !followLinks);
}

LocalReadResult ReadWholeLocalFile(const std::string& path, std::uint64_t largest,
                                   std::vector<std::uint8_t>& out, int& error) {
  error = 0;
  out.clear();
  const win::Handle file(OpenForReading(path));
  if (!file.Valid()) {
    error = win::ErrnoOf(::GetLastError());
    return LocalReadResult::kOpenFailed;
  }
  const std::optional<LocalFileInfo> info = win::InfoOfHandle(file.Get());
  if (!info) {
    error = win::ErrnoOf(::GetLastError());
  }
  // A handle that is neither a file nor a folder counts as not opening at all.
  if (info && info->kind == LocalFileInfo::Kind::kOther) {
    return LocalReadResult::kOpenFailed;
  }
  LocalReadResult result = LocalReadResult::kOk;
  if (!info || info->kind != LocalFileInfo::Kind::kRegular || info->size > largest) {
    if (info && info->kind == LocalFileInfo::Kind::kFolder) {
      error = EISDIR;  // what reading a folder says elsewhere
    }
    result = LocalReadResult::kReadFailed;
  } else if (!Resize(out, static_cast<std::size_t>(info->size))) {
    result = LocalReadResult::kNoMemory;
  } else {
    DWORD failure = 0;
    const std::int64_t got = ReadAtOffset(file.Get(), 0, out, failure);
    // A short read, as when the file shrinks meanwhile, fails with error 0 unless ReadFile itself
    // failed.
    if (got != static_cast<std::int64_t>(out.size())) {
      error = got < 0 ? win::ErrnoOf(failure) : 0;
      result = LocalReadResult::kReadFailed;
    }
  }
  if (result != LocalReadResult::kOk) {
    // On any failure out is left empty, never partly filled.
    out.clear();
  }
  return result;
}

PositionedReader::PositionedReader(const std::string& path) {
  const HANDLE handle = OpenForReading(path);
  if (handle != INVALID_HANDLE_VALUE) {
    handle_ = reinterpret_cast<std::intptr_t>(handle);
  }
}

PositionedReader::~PositionedReader() {
  if (IsOpen()) {
    ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
  }
}

bool PositionedReader::IsOpen() const {
  return handle_ != -1;
}

std::optional<LocalFileInfo> PositionedReader::Info() const {
  if (!IsOpen()) {
    return std::nullopt;
  }
  return win::InfoOfHandle(reinterpret_cast<HANDLE>(handle_));
}

std::int64_t PositionedReader::ReadAt(std::int64_t offset, std::span<std::uint8_t> out) const {
  // A negative offset is refused with -1, the same result as a failed read.
  if (!IsOpen() || offset < 0) {
    return -1;
  }
  DWORD error = 0;
  return ReadAtOffset(reinterpret_cast<HANDLE>(handle_), offset, out, error);
}

}  // namespace zq
