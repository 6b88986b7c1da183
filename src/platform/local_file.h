#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

// What the PC's file system says of one path.
struct LocalFileInfo {
  enum class Kind { kRegular, kFolder, kOther };
  Kind kind = Kind::kOther;
  std::uint64_t size = 0;             // bytes of a regular file
  std::int64_t lastWriteSeconds = 0;  // since 1970 UTC
};

// Links followed, or (with `followLinks` false) the link itself; nullopt when
// nothing can be read there.
std::optional<LocalFileInfo> LocalFileInfoOf(const std::filesystem::path& path,
                                             bool followLinks = true);

// Whether `name` names one entry of a PC folder and nothing else: not empty,
// not "." or "..", and no separator of the system's paths (on Windows neither
// '/' nor '\\', nor a ':' that would name a drive or a stream).
bool IsSingleEntryName(std::string_view name);

enum class LocalReadResult {
  kOk,
  kOpenFailed,  // nothing there, no access, or not a file (a pipe, a device)
  kReadFailed,  // a folder, a file larger than `largest`, or a read that failed
  kNoMemory,    // the file's size could not be held
};

// Reads a whole regular PC file (UTF-8 path) into `out`. A pipe or a device
// is opened without waiting for a writer and refused; a folder opens but
// cannot be read. On failure `out` is empty and `error` holds the system's
// reason as an errno value, or 0 when there is none.
LocalReadResult ReadWholeLocalFile(const std::string& path, std::uint64_t largest,
                                   std::vector<std::uint8_t>& out, int& error);

// A PC file (UTF-8 path) opened for reading at given offsets, closed when the
// object goes. Opening never waits (a pipe with no writer).
class PositionedReader {
 public:
  explicit PositionedReader(const std::string& path);
  ~PositionedReader();
  PositionedReader(const PositionedReader&) = delete;
  PositionedReader& operator=(const PositionedReader&) = delete;

  bool IsOpen() const;
  // What the opened file is; nullopt when the system cannot say.
  std::optional<LocalFileInfo> Info() const;
  // Reads up to `out.size()` bytes at `offset`; fewer when the file ends
  // first. Returns the count read, or -1 when a read fails.
  std::int64_t ReadAt(std::int64_t offset, std::span<std::uint8_t> out) const;

 private:
  std::intptr_t handle_ = -1;
};

}  // namespace zq
