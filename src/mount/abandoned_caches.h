#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zq::mount {

// The cache folders ("mount-<pid>") below `cacheRoot` whose mount no
// longer runs: a mount that was killed before it could end.
std::vector<std::filesystem::path> AbandonedMountFolders(const std::filesystem::path& cacheRoot);

// What such mounts had not sent is kept, as the end of a mount keeps it:
// each content file a marker names is moved below `keepFolder` at the
// mount path the marker holds. One line for each file, for standard error.
std::vector<std::string> KeepAbandonedUnsent(const std::filesystem::path& cacheRoot,
                                             const std::filesystem::path& keepFolder);

}  // namespace zq::mount
