/*
 * Keeps the mount's files on the PC. Each CachedFile owns a numbered content file in the mount's
 * folder and is held in a map by key, and NextState moves it through its states as it is written,
 * sent and listed. A byte total kept through Recount, Remove and Detach lets Trim evict the least
 * recently touched files that are not pending. Unsent content gets a marker naming its mount path,
 * which MarkSent removes.
 */
#include "mount/file_cache.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "mount/abandoned_caches.h"
#include "mount/mount_names.h"

namespace zq::mount {

namespace fs = std::filesystem;

CardStamp StampOf(const RemoteEntry& entry) {
  return {entry.size, entry.year, entry.month, entry.day, entry.hour, entry.minute};
}

// A local-only file ignores every event. For example, kSent with kListedAsSent becomes kFetched,
// kWritten with kListedOther stays kWritten, and kSendOk on a fetched file leaves it fetched.
FileState NextState(FileState state, FileEvent event) {
  if (state == FileState::kLocalOnly) {
    return state;
  }
  switch (event) {
    case FileEvent::kWrite:
      return FileState::kWritten;
    case FileEvent::kSendOk:
      return IsUnsent(state) ? FileState::kSent : state;
    case FileEvent::kSendFailed:
      return IsUnsent(state) ? FileState::kFailed : state;
    case FileEvent::kListedAsSent:
      return state == FileState::kSent ? FileState::kFetched : state;
    case FileEvent::kListedOther:
      // A copy the card no longer holds is no copy; unsent content stays.
      return IsUnsent(state) ? state : FileState::kFetched;
  }
  return state;
}

fs::path FileCache::DefaultRoot() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  // A relative XDG_CACHE_HOME is ignored; with HOME unset or empty the root becomes /.cache/zq61.
  if (cache != nullptr && cache[0] == '/') {
    return fs::path(cache) / "zq61";
  }
  const char* home = std::getenv("HOME");
  return fs::path(home != nullptr && home[0] != '\0' ? home : "/") / ".cache" / "zq61";
}

namespace {

// Folders of mounts that were killed go, once what they had not sent was
// kept (KeepAbandonedUnsent).
void RemoveAbandoned(const fs::path& root) {
  for (const fs::path& folder : AbandonedMountFolders(root)) {
    if (!HoldsMarkers(folder)) {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    }
  }
}

}  // namespace

std::uint64_t ContentSize(const fs::path& path) {
  struct stat info {};
  // A failing stat yields 0, so a missing content file counts as empty.
  return ::stat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

FileCache::FileCache(fs::path root, std::string folderName, std::uint64_t limitBytes)
    : folder_(root / folderName), limit_(limitBytes) {
  std::error_code ec;
  // The root must exist before the sweep and before this mount's folder is made. A folder of the
  // same name is emptied first, and Usable is false when no new folder results.
  fs::create_directories(root, ec);
  RemoveAbandoned(root);
  fs::remove_all(folder_, ec);
  usable_ = fs::create_directory(folder_, ec) && !ec;
  if (usable_) {
    fs::permissions(folder_, fs::perms::owner_all, ec);
  }
}

FileCache::~FileCache() {
  if (!retained_) {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
}

CachedFile* FileCache::Find(const std::string& key) {
  const auto found = files_.find(key);
  return found == files_.end() ? nullptr : found->second.get();
}

CachedFile* FileCache::Make(const std::string& key, const std::string& path) {
  auto file = std::make_unique<CachedFile>();
  file->key = key;
  file->path = path;
  // The counter rises even when the open fails, so content names are never reused within a mount.
  file->content = folder_ / ("f" + std::to_string(++nextContent_));
  const int fd = ::open(file->content.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    return nullptr;
  }
  ::close(fd);
  // The old entry goes only once the new content file exists, so a failed Make leaves it in place.
  // Its content has another number, so unlinking it spares the new file.
  Remove(key);
  Touch(*file);
  CachedFile* made = file.get();
  files_[key] = std::move(file);
  return made;
}

fs::path UnsentMarker(const fs::path& content) {
  fs::path marker = content;
  marker += ".unsent";
  return marker;
}

void FileCache::MarkUnsent(CachedFile& file) {
  const fs::path marker = UnsentMarker(file.content);
  const std::span<const std::uint8_t> name(reinterpret_cast<const std::uint8_t*>(file.path.data()),
                                           file.path.size());
  // A failed write leaves marked as it was, so an earlier marker still counts; a first marker that
  // cannot be written leaves the file unmarked.
  file.marked = WriteContent(marker, name) || file.marked;
}

void FileCache::MarkSent(CachedFile& file) {
  if (file.marked) {
    ::unlink(UnsentMarker(file.content).c_str());
    file.marked = false;
  }
}

void FileCache::Remove(const std::string& key) {
  const auto found = files_.find(key);
  if (found == files_.end()) {
    return;
  }
  MarkSent(*found->second);
  ::unlink(found->second->content.c_str());
  // The min keeps the total from wrapping below zero.
  total_ -= std::min(total_, found->second->counted);
  files_.erase(found);
}

std::unique_ptr<CachedFile> FileCache::Detach(const std::string& key) {
  const auto found = files_.find(key);
  if (found == files_.end()) {
    return nullptr;
  }
  std::unique_ptr<CachedFile> file = std::move(found->second);
  files_.erase(found);
  total_ -= std::min(total_, file->counted);
  MarkSent(*file);  // its caller decides what becomes of it
  return file;
}

CachedFile* FileCache::Rename(const std::string& fromKey, const std::string& toKey,
                              const std::string& toPath) {
  auto found = files_.find(fromKey);
  if (found == files_.end()) {
    return nullptr;
  }
  std::unique_ptr<CachedFile> file = std::move(found->second);
  files_.erase(found);
  // The source leaves the map before the target key is cleared, so renaming a key onto itself
  // keeps the entry.
  Remove(toKey);
  file->key = toKey;
  file->path = toPath;
  if (file->marked) {
    MarkUnsent(*file);  // the marker names it as it is called now
  }
  CachedFile* moved = file.get();
  files_[toKey] = std::move(file);
  return moved;
}

std::vector<const CachedFile*> FileCache::PendingIn(const std::string& folderKey) const {
  std::vector<const CachedFile*> pending;
  for (const auto& [key, file] : files_) {
    if ((IsUnsent(file->state) || file->state == FileState::kLocalOnly) &&
        PathKey(ParentOf(key)) == folderKey) {
      pending.push_back(file.get());
    }
  }
  return pending;
}

void FileCache::Recount(CachedFile& file) {
  const std::uint64_t size = ContentSize(file.content);
  // Only a file the map still holds changes the total, so a detached file is not counted. For
  // example, a total of 100, counted 30 and a new size of 50 give 120.
  if (Find(file.key) == &file) {
    total_ = total_ - std::min(total_, file.counted) + size;
  }
  file.counted = size;
}

void FileCache::Trim() {
  while (total_ > limit_) {
    CachedFile* oldest = nullptr;
    for (const auto& [key, file] : files_) {
      // Pending files are never chosen; when only they remain, the loop ends with the total still
      // above the bound.
      if (!file->Pending() && (oldest == nullptr || file->lastUse < oldest->lastUse)) {
        oldest = file.get();
      }
    }
    if (oldest == nullptr) {
      return;
    }
    Remove(oldest->key);
  }
}

std::vector<CachedFile*> FileCache::All() {
  std::vector<CachedFile*> all;
  for (const auto& [key, file] : files_) {
    all.push_back(file.get());
  }
  return all;
}

void FileCache::ForgetStamps() {
  std::vector<std::string> gone;
  for (const auto& [key, file] : files_) {
    if (file->state == FileState::kFetched || file->state == FileState::kSent) {
      file->state = FileState::kFetched;
      file->stamp.reset();
      if (file->opens == 0) {
        gone.push_back(key);
      }
    }
  }
  // Keys are gathered first because Remove erases from the map being walked.
  for (const std::string& key : gone) {
    Remove(key);
  }
}

bool ReadContent(const fs::path& path, std::vector<std::uint8_t>& out) {
  out.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0;
  if (ok) {
    // The buffer is sized once from fstat. A read that returns 0 before it is full counts as
    // failure, and an interrupted read is retried.
    out.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (ok && done < out.size()) {
      const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
      if (n < 0 && errno == EINTR) {
        continue;
      }
      ok = n > 0;
      done += ok ? static_cast<std::size_t>(n) : 0;
    }
  }
  ::close(fd);
  return ok;
}

bool WriteContent(const fs::path& path, std::span<const std::uint8_t> bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    return false;
  }
  std::size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    ok = n > 0;
    done += ok ? static_cast<std::size_t>(n) : 0;
  }
  // A failing close also counts as failure, so an error reported only at close is not lost.
  return ::close(fd) == 0 && ok;
}

}  // namespace zq::mount
