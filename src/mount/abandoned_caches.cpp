/*
 * Recovers files that a mount which is no longer running left unsent to the card. Each mount's
 * cache is a folder named mount-PID below the cache root, and each unsent file in it has a sibling
 * NAME.unsent marker that holds its mount path. AbandonedMountFolders finds the folders whose
 * process no longer exists. KeepAbandonedUnsent moves each marked file into the keep folder at its
 * mount path and returns one message per file, whether it was kept or not. HoldsMarkers says
 * whether a folder still has a marker whose content file exists.
 */
#include "mount/abandoned_caches.h"

#include <signal.h>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "mount/file_cache.h"
#include "mount/mount_names.h"
#include "texts/translate.h"

namespace zq::mount {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMarkerSuffix = ".unsent";
// A marker holds one mount path; anything longer is not one of ours.
constexpr std::uint64_t kLongestMarker = 4096;

// Where a marker's mount path is kept, or nothing for a path that is not
// a plain one below the mount's root.
bool KeptAt(const fs::path& keepFolder, const std::string& mountPath, fs::path& target) {
  // The mount path is rebuilt part by part below keepFolder. A part that is "." or "..", or that
  // holds a NUL, refuses the path. A path with no parts, the root itself, also yields false.
  target = keepFolder;
  const std::vector<std::string> parts = Components(mountPath);
  for (const std::string& part : parts) {
    if (part == "." || part == ".." || part.find('\0') != std::string::npos) {
      return false;
    }
    target /= part;
  }
  return !parts.empty();
}

}  // namespace

std::string NotKeptYet(const std::string& mountPath, const fs::path& keepFolder,
                       const std::error_code& why, const fs::path& cacheFolder) {
  return Fill(Tr("cannot keep %1 in %2 (%3): it stays in %4, and the next mount tries again"),
              {mountPath, keepFolder.string(), why.message(), cacheFolder.string()});
}

std::vector<fs::path> AbandonedMountFolders(const fs::path& cacheRoot) {
  std::vector<fs::path> folders;
  std::error_code ec;
  // Errors end the listing quietly, so a missing cache root gives an empty list.
  for (fs::directory_iterator it(cacheRoot, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with("mount-")) {
      continue;
    }
    char* rest = nullptr;
    // The digits start after the 6 characters of "mount-" and must fill the rest of the name.
    // "mount-123" gives 123. "mount-12x", "mount-" and "mount-0" are skipped.
    const long pid = std::strtol(name.c_str() + 6, &rest, 10);
    if (pid <= 0 || rest == nullptr || *rest != '\0') {
      continue;
    }
    // Signal 0 only probes for the process. A folder counts as abandoned only on ESRCH, so EPERM,
    // which means the process exists under another user, keeps it out.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      folders.push_back(it->path());
    }
  }
  return folders;
}

// A marker counts only while its content file still exists beside it.
bool HoldsMarkers(const fs::path& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.ends_with(kMarkerSuffix) &&
        fs::exists(folder / name.substr(0, name.size() - kMarkerSuffix.size()))) {
      return true;
    }
  }
  return false;
}

std::vector<std::string> KeepAbandonedUnsent(const fs::path& cacheRoot,
                                             const fs::path& keepFolder) {
  std::vector<std::string> said;
  for (const fs::path& folder : AbandonedMountFolders(cacheRoot)) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const fs::path marker = it->path();
      const std::string name = marker.filename().string();
      if (!name.ends_with(kMarkerSuffix)) {
        continue;
      }
      const fs::path content = folder / name.substr(0, name.size() - kMarkerSuffix.size());
      std::vector<std::uint8_t> bytes;
      fs::path target;
      // The checks run in order, so the marker is read only when it is small and its content is a
      // regular file.
      if (ContentSize(marker) > kLongestMarker || !fs::is_regular_file(content) ||
          !ReadContent(marker, bytes) ||
          !KeptAt(keepFolder, std::string(bytes.begin(), bytes.end()), target)) {
        // Not a marker of this program's, or its content is gone: nothing
        // to keep, and nothing that holds the folder back.
        std::error_code ignored;
        fs::remove(marker, ignored);
        continue;
      }
      const std::string mountPath(bytes.begin(), bytes.end());
      std::error_code moved;
      // The parent folders are made first. Rename is tried first, and copying is tried only when
      // rename fails.
      fs::create_directories(target.parent_path(), moved);
      if (!moved) {
        fs::rename(content, target, moved);
      }
      // When rename failed because the content is already gone, the marker is left as it is.
      if (moved && !fs::exists(content)) {
        continue;  // another mount that started at once took it
      }
      if (moved) {
        moved.clear();
        // The copy overwrites an existing target and leaves the content in the cache folder.
        fs::copy_file(content, target, fs::copy_options::overwrite_existing, moved);
      }
      // When both rename and copy failed, the marker stays, so the next mount tries this file
      // again.
      if (moved) {
        said.push_back(NotKeptYet(mountPath, keepFolder, moved, folder));
        continue;
      }
      // The marker is removed only after a move or copy succeeded. A copied file left behind
      // without a marker is not counted by HoldsMarkers.
      fs::remove(marker, moved);
      said.push_back(Fill(Tr("kept %1 (not sent to the card by %2) as %3"),
                          {mountPath, folder.filename().string(), target.string()}));
    }
  }
  return said;
}

}  // namespace zq::mount
