#include "platform/replace_file.h"

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>

#include "platform/windows/win_files.h"

// <windows.h> names its own function ReplaceFile (ReplaceFileW); this file
// defines the program's.
#undef ReplaceFile

namespace zq {
namespace {

namespace fs = std::filesystem;

// Sets errno from the thread's last Windows error.
void NoteLastError() {
  errno = win::ErrnoOf(::GetLastError());
}

bool WriteAll(HANDLE file, std::span<const std::uint8_t> data) {
  while (!data.empty()) {
    const auto ask = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, data.data(), ask, &written, nullptr)) {
      NoteLastError();
      return false;
    }
    if (written == 0) {
      errno = ENOSPC;
      return false;
    }
    data = data.subspan(written);
  }
  return true;
}

// Creates a new, empty temporary file beside the target, hidden from a
// listing; INVALID_HANDLE_VALUE (errno set) when none can be made.
HANDLE CreateTemporary(const fs::path& folder, const fs::path& targetName, fs::path& name) {
  static constexpr wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring suffix(6, L'x');
    for (wchar_t& c : suffix) {
      c = kLetters[random() % (sizeof kLetters / sizeof kLetters[0] - 1)];
    }
    name = folder / (L"." + targetName.native() + L"." + suffix);
    const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      return file;
    }
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      errno = win::ErrnoOf(error);
      return INVALID_HANDLE_VALUE;
    }
  }
  errno = EEXIST;
  return INVALID_HANDLE_VALUE;
}

// Removes the temporary of a failed replacement; errno keeps the failure's reason.
void RemoveKeepingErrno(const fs::path& name) {
  const int reason = errno;
  ::SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
  ::DeleteFileW(name.c_str());
  errno = reason;
}

// Puts the whole temporary in the target's place: an existing target is
// replaced keeping its own attributes and access list, a new one is moved
// there and shown.
bool PutInPlace(const fs::path& temporary, const fs::path& target, bool exists) {
  if (exists) {
    if (::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                       nullptr, nullptr)) {
      return true;
    }
    // The target went away meanwhile: the temporary becomes a new file.
    if (::GetLastError() != ERROR_FILE_NOT_FOUND) {
      NoteLastError();
      return false;
    }
  }
  if (!::MoveFileExW(temporary.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    NoteLastError();
    return false;
  }
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    ::SetFileAttributesW(target.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
  }
  return true;
}

}  // namespace

ReplaceResult ReplaceFile(const fs::path& target, std::span<const std::uint8_t> data,
                          bool durable) {
  if (!target.has_filename()) {
    errno = EISDIR;
    return ReplaceResult::kCreateFailed;
  }
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(L".");
  const DWORD old = ::GetFileAttributesW(target.c_str());
  const bool exists = old != INVALID_FILE_ATTRIBUTES;
  if (exists && (old & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    errno = EISDIR;
    return ReplaceResult::kCreateFailed;
  }
  // A file the user made read-only is refused, as opening it for writing
  // would be: replacing it would take away what the user protected.
  if (exists && (old & FILE_ATTRIBUTE_READONLY) != 0) {
    errno = EACCES;
    return ReplaceResult::kCreateFailed;
  }
  // A file another program holds without sharing it cannot be replaced:
  // that is found out before anything is written beside it.
  if (exists) {
    const win::Handle probe(::CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe.Valid()) {
      NoteLastError();
      return ReplaceResult::kCreateFailed;
    }
  }
  fs::path name;
  const HANDLE file = CreateTemporary(folder, target.filename(), name);
  if (file == INVALID_HANDLE_VALUE) {
    return ReplaceResult::kCreateFailed;
  }
  bool written = WriteAll(file, data);
  if (written && durable && !::FlushFileBuffers(file)) {
    NoteLastError();
    written = false;
  }
  if (!::CloseHandle(file) && written) {
    NoteLastError();
    written = false;
  }
  if (!written) {
    RemoveKeepingErrno(name);
    return ReplaceResult::kWriteFailed;
  }
  if (!PutInPlace(name, target, exists)) {
    RemoveKeepingErrno(name);
    return ReplaceResult::kCreateFailed;
  }
  return ReplaceResult::kOk;
}

}  // namespace zq
