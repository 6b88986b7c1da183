// The card as a file system: writing, sending, and changing names and folders.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "mount/card_file_system.h"
#include "mount/mount_names.h"
#include "operations/operation_texts.h"
#include "operations/path_rules.h"
#include "operations/status_messages.h"

namespace zq::mount {

namespace {

// A refused name: its message, and the error the program sees.
int Refuse(CardLink& link, const NameVerdict& verdict) {
  link.Say(verdict.message);
  return -verdict.error;
}

// The entry the card lists for a name the mount just wrote: FAT keeps short
// names in upper case, and the console dates what it writes now.
RemoteEntry WrittenEntry(const std::string& path, bool folder, std::uint32_t size) {
  RemoteEntry entry;
  entry.type = folder ? 1 : 0;
  entry.name = ConsolePathOf("/" + NameOf(path)).value_or("zq:\\").substr(4);
  for (char& c : entry.name) {
    c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  entry.nameLength = static_cast<std::uint8_t>(entry.name.size());
  entry.size = size;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  entry.year = static_cast<std::uint16_t>(local.tm_year + 1900);
  entry.month = static_cast<std::uint16_t>(local.tm_mon + 1);
  entry.day = static_cast<std::uint16_t>(local.tm_mday);
  entry.hour = static_cast<std::uint16_t>(local.tm_hour);
  entry.minute = static_cast<std::uint16_t>(local.tm_min);
  return entry;
}

}  // namespace

int CardFileSystem::Create(const std::string& path, std::uint64_t& handle) {
  const NameVerdict verdict = JudgeFileName(NameOf(path));
  if (verdict.kind == NameVerdict::kRefused) {
    return Refuse(link_, verdict);
  }
  const EntryList* parent = nullptr;
  if (int r = Listing(ParentOf(path), parent); r != 0) {
    return r;
  }
  Forget(PathKey(path));
  CachedFile* file = cache_.Make(PathKey(path), path);
  if (file == nullptr) {
    return -EIO;
  }
  file->localOnly = verdict.kind == NameVerdict::kLocalOnly;
  file->dirty = !file->localOnly;  // even an empty file is sent when closed
  return OpenHandle(*file, true, handle);
}

long CardFileSystem::Write(std::uint64_t handle, const char* buffer, std::size_t size,
                           std::int64_t offset) {
  Handle* open = Find(handle);
  if (open == nullptr) {
    return -EBADF;
  }
  const ssize_t n = ::pwrite(open->fd, buffer, size, offset);
  if (n < 0) {
    return -errno;
  }
  open->file->dirty = !open->file->localOnly;
  open->file->stamp.reset();
  return n;
}

int CardFileSystem::Flush(std::uint64_t handle) {
  Handle* open = Find(handle);
  if (open == nullptr) {
    return -EBADF;
  }
  // A file still empty waits for its release: a shell that opens a file
  // for a redirection closes a duplicate of it before anything is written.
  if (!open->writable || ContentSize(open->file->content) == 0) {
    return 0;
  }
  return SendIfDirty(*open->file);
}

int CardFileSystem::Fsync(std::uint64_t handle) {
  Handle* open = Find(handle);
  if (open == nullptr) {
    return -EBADF;
  }
  return open->writable ? SendIfDirty(*open->file) : 0;
}

int CardFileSystem::Truncate(const std::string& path, std::int64_t size,
                             const std::uint64_t* handle) {
  CachedFile* file = nullptr;
  if (handle != nullptr) {
    Handle* open = Find(*handle);
    if (open == nullptr) {
      return -EBADF;
    }
    file = open->file;
  } else if (int r = Acquire(path, size > 0, file); r != 0) {
    return r;
  }
  if (::truncate(file->content.c_str(), size) != 0) {
    return -errno;
  }
  file->dirty = !file->localOnly;
  file->stamp.reset();
  // A file no program holds open for writing is sent now; otherwise its
  // writer's close sends it.
  for (const auto& [id, open] : handles_) {
    if (open.file == file && open.writable) {
      return 0;
    }
  }
  return SendIfDirty(*file);
}

int CardFileSystem::SendAs(const CachedFile& file, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!ReadContent(file.content, bytes)) {
    link_.Say("cannot read " + file.content.string());
    return -EIO;
  }
  const auto folder = ConsolePathOf(ParentOf(path));
  const auto name = ConsolePathOf("/" + NameOf(path));
  if (!folder || !name) {
    return -EINVAL;
  }
  if (int r = link_.Ready(); r != 0) {
    return r;
  }
  // The space check the copy makes before it writes: a file the card
  // cannot hold is refused before a byte moves. A file it replaces gives
  // its space back. The console is asked afresh unless what it said last,
  // less what was written since, leaves room anyway.
  RemoteEntry old;
  const std::uint64_t replaced = FindCardEntry(path, old) == 0 && !old.IsFolder() ? old.size : 0;
  if (!freeEstimate_ || bytes.size() > *freeEstimate_ + replaced) {
    CardSpace space;
    if (int r = StatFs(space); r != 0) {
      return r;
    }
  }
  if (bytes.size() > *freeEstimate_ + replaced) {
    link_.Say(NamedError(text::kInsufficientSpace, text::kFileNameLabel, path));
    return -ENOSPC;
  }
  const Status s =
      link_.Link().SendFile(bytes, ConsoleFolder(*folder), name->substr(4), nullptr, nullptr);
  if (s != status::kOk) {
    listings_.DropAll();
    return link_.Fail(StatusFamily::FileTransfer, s, text::kFileNameLabel, path);
  }
  listings_.Put(PathKey(ParentOf(path)),
                WrittenEntry(path, false, static_cast<std::uint32_t>(bytes.size())));
  SpendEstimate(bytes.size());
  return 0;
}

void CardFileSystem::SpendEstimate(std::uint64_t bytes) {
  // More than the card can spend on it: the file rounded up to the largest
  // cluster a card uses, and one more for the folder's own entries.
  constexpr std::uint64_t kCluster = 32 * 1024;
  const std::uint64_t spent = (bytes + kCluster - 1) / kCluster * kCluster + kCluster;
  if (freeEstimate_) {
    *freeEstimate_ -= std::min(*freeEstimate_, spent);
  }
}

int CardFileSystem::SendIfDirty(CachedFile& file) {
  if (!file.dirty || file.localOnly) {
    return 0;
  }
  // Whatever the outcome, this content is not sent again by itself: a
  // failure reached the program, and the mount shows what the card holds.
  file.dirty = false;
  file.stamp.reset();
  file.sentSize.reset();
  const int result = SendAs(file, file.path);
  if (result == 0) {
    file.sentSize = ContentSize(file.content);
  }
  return result;
}

int CardFileSystem::Unlink(const std::string& path) {
  const std::string key = PathKey(path);
  const CachedFile* pending = Pending(path);
  RemoteEntry entry;
  const int found = FindCardEntry(path, entry);
  if (found != 0 && found != -ENOENT) {
    return found;
  }
  if (found == 0 && entry.IsFolder()) {
    return -EISDIR;
  }
  if (found == -ENOENT && (pending == nullptr || (!pending->localOnly && !pending->dirty))) {
    return -ENOENT;
  }
  if (found == 0) {
    if (int r = link_.Ready(); r != 0) {
      return r;
    }
    const Status s = link_.Link().RemoveFile(*ConsolePathOf(path));
    if (s != status::kOk) {
      listings_.DropAll();
      return link_.Fail(StatusFamily::Remove, s, text::kFileNameLabel, path);
    }
    listings_.Erase(PathKey(ParentOf(path)), entry.name);
  }
  Forget(key);
  return 0;
}

int CardFileSystem::Mkdir(const std::string& path) {
  const NameVerdict verdict = JudgeFolderName(NameOf(path));
  if (verdict.kind == NameVerdict::kRefused) {
    return Refuse(link_, verdict);
  }
  RemoteEntry entry;
  const int found = FindCardEntry(path, entry);
  if (found == 0 || Pending(path) != nullptr) {
    return -EEXIST;
  }
  if (found != -ENOENT) {
    return found;
  }
  if (int r = link_.Ready(); r != 0) {
    return r;
  }
  const Status s = link_.Link().CreateFolder(*ConsolePathOf(path));
  if (s != status::kOk) {
    listings_.DropAll();
    return link_.Fail(StatusFamily::CreateCommand, s, text::kFolderNameLabel, path);
  }
  listings_.Put(PathKey(ParentOf(path)), WrittenEntry(path, true, 0));
  SpendEstimate(0);
  listings_.Keep(PathKey(path), {});  // a new folder is empty
  return 0;
}

int CardFileSystem::Rmdir(const std::string& path) {
  RemoteEntry entry;
  if (int r = FindCardEntry(path, entry); r != 0) {
    return r;
  }
  if (!entry.IsFolder()) {
    return -ENOTDIR;
  }
  // The console removes a folder with all it holds; the mount removes only
  // an empty one, as rmdir(2) does.
  std::vector<DirEntry> inside;
  if (int r = ReadDir(path, inside); r != 0) {
    return r;
  }
  if (!inside.empty()) {
    return -ENOTEMPTY;
  }
  if (int r = link_.Ready(); r != 0) {
    return r;
  }
  const Status s = link_.Link().RemoveFolder(*ConsolePathOf(path));
  if (s != status::kOk) {
    listings_.DropAll();
    return link_.Fail(StatusFamily::Remove, s, text::kFolderNameLabel, path);
  }
  listings_.Erase(PathKey(ParentOf(path)), entry.name);
  return 0;
}

int CardFileSystem::Rename(const std::string& from, const std::string& to, bool noReplace) {
  if (PathKey(from) == PathKey(to)) {
    return 0;  // the card's names ignore case: nothing to change
  }
  RemoteEntry source;
  const int sourceFound = FindCardEntry(from, source);
  if (sourceFound != 0 && sourceFound != -ENOENT) {
    return sourceFound;
  }
  CachedFile* pending = Pending(from);
  const bool onCard = sourceFound == 0 && (pending == nullptr || !pending->localOnly);
  if (onCard && source.IsFolder()) {
    link_.Say(NamedError("a folder cannot be renamed: the ZQ61 has no rename",
                         text::kFolderNameLabel, from));
    return -ENOTSUP;
  }
  if (!onCard && (pending == nullptr || (!pending->localOnly && !pending->dirty))) {
    return -ENOENT;
  }
  RemoteEntry target;
  const int targetFound = FindCardEntry(to, target);
  if (targetFound == 0 && target.IsFolder()) {
    return -EISDIR;
  }
  const NameVerdict verdict = JudgeFileName(NameOf(to));
  if (verdict.kind == NameVerdict::kRefused) {
    return Refuse(link_, verdict);
  }
  if (noReplace && (targetFound == 0 || Pending(to) != nullptr)) {
    return -EEXIST;
  }
  CachedFile* file = nullptr;
  if (int r = Acquire(from, true, file); r != 0) {
    return r;
  }
  if (verdict.kind == NameVerdict::kCard) {
    // The console has no rename: the content goes under the new name, then
    // the old name goes. A failure in between leaves both names on the card.
    if (int r = SendAs(*file, to); r != 0) {
      return r;
    }
  }
  if (onCard) {
    if (int r = link_.Ready(); r != 0) {
      return r;
    }
    const Status s = link_.Link().RemoveFile(*ConsolePathOf(from));
    if (s != status::kOk) {
      listings_.DropAll();
      return link_.Fail(StatusFamily::Remove, s, text::kFileNameLabel, from);
    }
    listings_.Erase(PathKey(ParentOf(from)), source.name);
  }
  Forget(PathKey(to));
  file = cache_.Rename(file->key, PathKey(to), to);
  file->localOnly = verdict.kind == NameVerdict::kLocalOnly;
  file->dirty = false;
  file->stamp.reset();
  file->sentSize.reset();
  if (!file->localOnly) {
    file->sentSize = ContentSize(file->content);
  }
  return 0;
}

}  // namespace zq::mount
