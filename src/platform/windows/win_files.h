#pragma once
// Shared by the Windows twins of the file services; never included above the
// platform (it brings in <windows.h>).

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/local_file.h"

namespace zq::win {

// The errno value that tells the same as a Windows error code.
int ErrnoOf(DWORD error);

// Seconds since 1970 UTC of a file time (100 ns steps since 1601 UTC).
std::int64_t UnixSeconds(FILETIME time);

// The facts of an opened handle; nullopt when the system cannot say. With
// `linkItself`, a link opened as such is told as neither file nor folder.
std::optional<LocalFileInfo> InfoOfHandle(HANDLE handle, bool linkItself = false);

// Opens `path` to read its attributes (a folder too), links followed or not.
HANDLE OpenForAttributes(const std::filesystem::path& path, bool followLinks);

// Closes a handle when the scope ends.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (Valid()) {
      ::CloseHandle(handle_);
    }
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace zq::win
