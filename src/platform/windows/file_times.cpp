/*
 * Gives a file's last write time in seconds from LocalFileInfoOf, or nullopt when the UTF-8 path
 * yields no info.
 */
#include "platform/file_times.h"

#include "platform/local_file.h"
#include "platform/utf8_path.h"

namespace zq {

std::optional<std::int64_t> LastWriteSeconds(const std::string& path) {
  const std::optional<LocalFileInfo> info = LocalFileInfoOf(PathFromUtf8(path));
  if (!info) {
    return std::nullopt;
  }
  return info->lastWriteSeconds;
}

}  // namespace zq
