#include "platform/folder_entry_stats.h"

#include "platform/local_file.h"
#include "platform/utf8_path.h"

namespace zq {

// Windows resolves each path whole: the entry is looked up through the
// folder's path, which is kept as given.
FolderEntryStats::FolderEntryStats(const std::string& folder) : path_(folder) {}

FolderEntryStats::~FolderEntryStats() = default;

std::optional<FolderEntryStats::Stats> FolderEntryStats::Of(const std::string& name) const {
  if (name.empty()) {
    return std::nullopt;
  }
  const std::optional<LocalFileInfo> info =
      LocalFileInfoOf(PathFromUtf8(path_) / PathFromUtf8(name));
  if (!info) {
    return std::nullopt;
  }
  return Stats{info->size, info->lastWriteSeconds};
}

}  // namespace zq
