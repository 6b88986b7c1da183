/*
 * Writes to and queries the process's standard streams on Windows. Handle maps a stream to its
 * standard handle. IsConsole tells a console from a file or pipe by whether GetConsoleMode
 * succeeds, and ErrnoOf turns write failures into errno values. StandardStreamWriter::Write sends
 * bytes unchanged to files and pipes. For a console it converts them from UTF-8 to UTF-16 and
 * keeps an unfinished sequence in pending_ until a later call completes it; it returns 0 or an
 * errno value.
 */
#include "platform/standard_streams.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "platform/windows/wide_text.h"

namespace zq {

namespace {

HANDLE Handle(StandardStream stream) {
  switch (stream) {
    case StandardStream::kInput:
      return GetStdHandle(STD_INPUT_HANDLE);
    case StandardStream::kOutput:
      return GetStdHandle(STD_OUTPUT_HANDLE);
    case StandardStream::kError:
      return GetStdHandle(STD_ERROR_HANDLE);
  }
  // Reached only for a value outside the enumeration; callers then see it as no handle.
  return INVALID_HANDLE_VALUE;
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    default:
      return EIO;
  }
}

}  // namespace

bool IsTerminal(StandardStream stream) {
  return IsConsole(Handle(stream));
}

int StandardStreamWriter::Write(std::string_view bytes) {
  const HANDLE handle = Handle(stream_);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    return EBADF;
  }
  if (!IsConsole(handle)) {
    while (!bytes.empty()) {
      DWORD written = 0;
      // Each WriteFile takes at most 1u << 20 bytes, so the count fits a DWORD. A partial write
      // carries on from where it stopped.
      const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
      if (WriteFile(handle, bytes.data(), size, &written, nullptr) == 0) {
        return ErrnoOf(GetLastError());
      }
      // A call that succeeds yet writes nothing would loop forever, so it ends the write with EIO.
      if (written == 0) {
        return EIO;
      }
      bytes.remove_prefix(written);
    }
    return 0;
  }
  pending_.append(bytes);
  // The last `keep` bytes stay in pending_ for the next call; only the bytes before them are
  // converted and erased. Example: if pending_ ends in two bytes of a three-byte character, those
  // 2 bytes wait.
  const std::size_t keep = IncompleteUtf8Tail(pending_);
  const std::wstring wide =
      WideOfUtf8(std::string_view(pending_).substr(0, pending_.size() - keep));
  pending_.erase(0, pending_.size() - keep);
  std::wstring_view rest = wide;
  while (!rest.empty()) {
    DWORD written = 0;
    auto size = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 8192));
    // Chunks hold at most 8192 UTF-16 units. Example: with 9000 units and a high surrogate at
    // index 8191, the first write takes 8191 units and leaves the pair whole for the next.
    if (size < rest.size() && rest[size - 1] >= 0xD800 && rest[size - 1] <= 0xDBFF) {
      --size;  // a character's two halves go in one write
    }
    if (WriteConsoleW(handle, rest.data(), size, &written, nullptr) == 0) {
      return ErrnoOf(GetLastError());
    }
    if (written == 0) {
      return EIO;
    }
    // `written` counts UTF-16 units, so the view moves forward by that many.
    rest.remove_prefix(written);
  }
  return 0;
}

}  // namespace zq
