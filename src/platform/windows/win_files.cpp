/*
 * Translates Windows error codes to errno values, converts file times to Unix seconds and
 * describes an opened handle as a LocalFileInfo. It also opens a path only to read its attributes.
 * InfoOfHandle reads the handle that OpenForAttributes returns, and its linkItself should match an
 * open that did not follow links.
 */
#include "platform/windows/win_files.h"

#include <cerrno>

namespace zq::win {

int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_CANNOT_MAKE:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    case ERROR_BROKEN_PIPE:
      return EPIPE;
    default:
      // Every code not listed becomes EIO.
      return EIO;
  }
}

std::int64_t UnixSeconds(FILETIME time) {
  constexpr std::int64_t kStepsPerSecond = 10'000'000;
  constexpr std::int64_t kStepsTo1970 = 116'444'736'000'000'000;
  // The two 32-bit halves form the 64-bit count of 100 ns steps since 1601, which is then shifted
  // to 1970. Example: -15,000,000 steps (1.5 s before 1970) give -2, not -1.
  const auto steps =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                time.dwLowDateTime) -
      kStepsTo1970;
  // Whole seconds towards the past, as the C library counts them.
  return steps >= 0 ? steps / kStepsPerSecond : -((-steps + kStepsPerSecond - 1) / kStepsPerSecond);
}

std::optional<LocalFileInfo> InfoOfHandle(HANDLE handle, bool linkItself) {
  const DWORD type = ::GetFileType(handle);
  // Only disk files are read further; pipes and character devices get a default LocalFileInfo.
  // FILE_TYPE_UNKNOWN, which a failed call also returns, gives nullopt.
  if (type != FILE_TYPE_DISK) {
    if (type == FILE_TYPE_UNKNOWN) {
      return std::nullopt;
    }
    return LocalFileInfo{};  // a pipe or a device
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) {
    return std::nullopt;
  }
  LocalFileInfo facts;
  // The reparse check comes first, so a link to a folder opened with linkItself is kOther, not
  // kFolder.
  if (linkItself && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    facts.kind = LocalFileInfo::Kind::kOther;  // the link, not what it names
  } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    facts.kind = LocalFileInfo::Kind::kFolder;
  } else {
    facts.kind = LocalFileInfo::Kind::kRegular;
    // Only regular files get a size; folders and links keep the default.
    facts.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  }
  facts.lastWriteSeconds = UnixSeconds(info.ftLastWriteTime);
  return facts;
}

HANDLE OpenForAttributes(const std::filesystem::path& path, bool followLinks) {
  DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;  // a folder opens too
  if (!followLinks) {
    flags |= FILE_FLAG_OPEN_REPARSE_POINT;
  }
  // Only FILE_READ_ATTRIBUTES is asked and every kind of sharing is allowed. On failure the call
  // returns INVALID_HANDLE_VALUE, and the caller owns any handle returned.
  return ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, flags, nullptr);
}

}  // namespace zq::win
