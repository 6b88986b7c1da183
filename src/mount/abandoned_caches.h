#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace zq::mount {

// The cache folders ("mount-<pid>") below `cacheRoot` whose mount no
// longer runs: a mount that was killed before it could end, or one that
// ended with content it could not keep.
std::vector<std::filesystem::path> AbandonedMountFolders(const std::filesystem::path& cacheRoot);

// The line said for content that could not be kept below `keepFolder`
// and stays in `cacheFolder` for the next mount.
std::string NotKeptYet(const std::string& mountPath, const std::filesystem::path& keepFolder,
                       const std::error_code& why, const std::filesystem::path& cacheFolder);

// Whether a mount's cache folder still holds content a marker names.
bool HoldsMarkers(const std::filesystem::path& folder);

// What such mounts had not sent is kept, as the end of a mount keeps it:
// each content file a marker names is moved below `keepFolder` at the
// mount path the marker holds, and its marker goes. One that cannot be
// kept stays, marker and all, for the next mount. One line for each file,
// for standard error.
std::vector<std::string> KeepAbandonedUnsent(const std::filesystem::path& cacheRoot,
                                             const std::filesystem::path& keepFolder);

}  // namespace zq::mount
