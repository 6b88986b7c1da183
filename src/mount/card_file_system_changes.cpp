// The card as a file system: writing, and changing names and folders.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "mount/card_file_system.h"
#include "mount/mount_names.h"
#include "operations/operation_texts.h"
#include "operations/path_rules.h"
#include "operations/shown_names.h"
#include "operations/status_messages.h"
#include "platform/card_text.h"
#include "texts/translate.h"

namespace zq::mount {

namespace {

// A refused name: its message, and the error the program sees.
int Refuse(CardLink& link, const NameVerdict& verdict) {
  link.Say(verdict.message);
  return -verdict.error;
}

}  // namespace

// The entry the card lists for a name the mount just wrote: FAT keeps short
// names with their ASCII letters in upper case (a double-byte character is
// kept whole), and the console dates what it writes now.
RemoteEntry WrittenEntry(const std::string& path, bool folder, std::uint32_t size) {
  RemoteEntry entry;
  entry.type = folder ? 1 : 0;
  entry.name = ConsolePathOf("/" + NameOf(path)).value_or("zq:\\").substr(4);
  for (std::size_t i = 0; i < entry.name.size(); ++i) {
    char& c = entry.name[i];
    if (IsCp949Lead(static_cast<std::uint8_t>(c)) && i + 1 < entry.name.size()) {
      ++i;
    } else if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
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

int CardFileSystem::Create(const std::string& path, std::uint64_t& handle) {
  const CardLink::Call call(link_);
  const NameVerdict verdict = JudgeFileName(NameOf(path));
  if (verdict.kind == NameVerdict::kRefused) {
    return Refuse(link_, verdict);
  }
  if (verdict.kind == NameVerdict::kCard) {
    if (int r = CheckPathFits(path, false); r != 0) {
      return r;
    }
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
  // Even an empty file is sent when closed.
  file->state =
      verdict.kind == NameVerdict::kLocalOnly ? FileState::kLocalOnly : FileState::kWritten;
  return OpenHandle(*file, true, handle);
}

long CardFileSystem::Write(std::uint64_t handle, const char* buffer, std::size_t size,
                           std::int64_t offset) {
  Handle* open = Find(handle);
  if (open == nullptr) {
    return -EBADF;
  }
  // The link carries 32-bit sizes: a file past them could never be sent.
  if (offset < 0 || static_cast<std::uint64_t>(offset) + size > kLargestCardFile) {
    return -EFBIG;
  }
  // A write past the end leaves a hole: it sets a size, as a truncation
  // does, and is checked as one is, before the hole is made. Bytes written
  // at the end are the program's data, checked when they are sent.
  CachedFile& file = *open->file;
  if (file.state != FileState::kLocalOnly &&
      static_cast<std::uint64_t>(offset) > ContentSize(file.content)) {
    const CardLink::Call call(link_);
    if (int r = RoomFor(file.path, static_cast<std::uint64_t>(offset) + size); r != 0) {
      return r;
    }
  }
  const ssize_t n = ::pwrite(open->fd, buffer, size, offset);
  if (n < 0) {
    return -errno;
  }
  Changed(file);
  return n;
}

int CardFileSystem::Flush(std::uint64_t handle) {
  const CardLink::Call call(link_);
  Handle* open = Find(handle);
  if (open == nullptr) {
    return -EBADF;
  }
  return open->writable ? SendUnsent(*open->file) : 0;
}

int CardFileSystem::Fsync(std::uint64_t handle) {
  const CardLink::Call call(link_);
  Handle* open = Find(handle);
  if (open == nullptr) {
    return -EBADF;
  }
  return open->writable ? SendUnsent(*open->file) : 0;
}

int CardFileSystem::Truncate(const std::string& path, std::int64_t size,
                             const std::uint64_t* handle) {
  const CardLink::Call call(link_);
  if (size < 0) {
    return -EINVAL;
  }
  // A size is checked before anything is taken for it: past what the link
  // carries, or past what the card has room for.
  if (static_cast<std::uint64_t>(size) > kLargestCardFile) {
    return -EFBIG;
  }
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
  bool heldForWriting = false;
  for (const auto& [id, open] : handles_) {
    heldForWriting = heldForWriting || (open.file == file && open.writable);
  }
  const std::uint64_t oldSize = ContentSize(file->content);
  const auto newSize = static_cast<std::uint64_t>(size);
  // A file no program holds for writing is sent at once, so its room is
  // checked whichever way it changes; a writer's file only when it grows.
  if (file->state != FileState::kLocalOnly && (!heldForWriting || newSize > oldSize)) {
    if (int r = RoomFor(file->path, newSize); r != 0) {
      return r;
    }
  }
  if (heldForWriting || file->state == FileState::kLocalOnly) {
    // Its writer's close sends it.
    if (::truncate(file->content.c_str(), size) != 0) {
      return -errno;
    }
    Changed(*file);
    return 0;
  }
  return TruncateAndSend(*file, oldSize, newSize);
}

int CardFileSystem::TruncateAndSend(CachedFile& file, std::uint64_t oldSize,
                                    std::uint64_t newSize) {
  // The cut and its send are one step for the program that asked: a send
  // that fails leaves the file as it was, content and state, so a failed
  // call has changed nothing.
  std::string tail;
  if (newSize < oldSize) {
    std::ifstream in(file.content, std::ios::binary);
    tail.resize(oldSize - newSize);
    in.seekg(static_cast<std::streamoff>(newSize));
    if (!in.read(tail.data(), static_cast<std::streamsize>(tail.size()))) {
      return -EIO;
    }
  }
  const CachedFile before = file;
  if (::truncate(file.content.c_str(), static_cast<off_t>(newSize)) != 0) {
    return -errno;
  }
  Changed(file);
  const int result = SendUnsent(file);
  if (result == 0) {
    return 0;
  }
  bool restored =
      ::truncate(file.content.c_str(), static_cast<off_t>(std::min(oldSize, newSize))) == 0;
  if (restored && !tail.empty()) {
    std::ofstream out(file.content, std::ios::binary | std::ios::app);
    restored = static_cast<bool>(
        out.write(tail.data(), static_cast<std::streamsize>(tail.size())).flush());
  }
  if (restored) {
    file.state = before.state;
    file.stamp = before.stamp;
    file.sentFrom = before.sentFrom;
    file.sentTo = before.sentTo;
    if (!before.marked) {
      cache_.MarkSent(file);
    }
  }
  return result;
}

int CardFileSystem::Unlink(const std::string& path) {
  const CardLink::Call call(link_);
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
  if (found == -ENOENT && (pending == nullptr || !HoldsContent(*pending))) {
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
  const CardLink::Call call(link_);
  const NameVerdict verdict = JudgeFolderName(NameOf(path));
  if (verdict.kind == NameVerdict::kRefused) {
    return Refuse(link_, verdict);
  }
  if (int r = CheckPathFits(path, true); r != 0) {
    return r;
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
  const CardLink::Call call(link_);
  RemoteEntry entry;
  if (int r = FindCardEntry(path, entry); r != 0) {
    return r;
  }
  if (!entry.IsFolder()) {
    return -ENOTDIR;
  }
  // The console removes a folder with all it holds; the mount removes only
  // one the console lists nothing in, as rmdir(2) does. Names the PC cannot
  // show are named here as zq61-cli ls shows them.
  const EntryList* listed = nullptr;
  if (int r = Listing(path, listed); r != 0) {
    return r;
  }
  std::vector<std::string> hidden;
  bool empty = cache_.PendingIn(PathKey(path)).empty();
  for (const RemoteEntry& inside : *listed) {
    if (inside.name == "." || inside.name == "..") {
      continue;
    }
    empty = false;
    if (!PcNameOf(inside.name)) {
      hidden.push_back(ShownCardText(inside.name));
    }
  }
  if (!hidden.empty()) {
    std::string names;
    for (const std::string& name : hidden) {
      names += (names.empty() ? "" : ", ") + name;
    }
    link_.Say(NamedError(Fill(Tr("the folder holds names the PC cannot show: %s"), {names}),
                         text::kFolderNameLabel, path));
  }
  if (!empty) {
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
  const CardLink::Call call(link_);
  if (PathKey(from) == PathKey(to)) {
    return 0;  // the card's names ignore case: nothing to change
  }
  RemoteEntry source;
  const int sourceFound = FindCardEntry(from, source);
  if (sourceFound != 0 && sourceFound != -ENOENT) {
    return sourceFound;
  }
  CachedFile* pending = Pending(from);
  const bool onCard =
      sourceFound == 0 && (pending == nullptr || pending->state != FileState::kLocalOnly);
  if (onCard && source.IsFolder()) {
    return -EXDEV;  // the console has no rename: mv copies and removes by itself
  }
  if (!onCard && (pending == nullptr || !HoldsContent(*pending))) {
    return -ENOENT;
  }
  RemoteEntry target;
  const int targetFound = FindCardEntry(to, target);
  if (targetFound != 0 && targetFound != -ENOENT) {
    return targetFound;
  }
  if (targetFound == 0 && target.IsFolder()) {
    return -EISDIR;
  }
  const NameVerdict verdict = JudgeFileName(NameOf(to));
  if (verdict.kind == NameVerdict::kRefused) {
    return Refuse(link_, verdict);
  }
  if (verdict.kind == NameVerdict::kLocalOnly && onCard) {
    // Its content would live only in the cache, which goes with the mount.
    link_.Say(NamedError(Tr("a name beginning with a period cannot be on the card"),
                         text::kFileNameLabel, to));
    return -EINVAL;
  }
  if (verdict.kind == NameVerdict::kCard) {
    if (int r = CheckPathFits(to, false); r != 0) {
      return r;
    }
  }
  if (noReplace && (targetFound == 0 || Pending(to) != nullptr)) {
    return -EEXIST;
  }
  CachedFile* file = nullptr;
  if (int r = Acquire(from, true, file); r != 0) {
    return r;
  }
  const std::time_t sendFrom = std::time(nullptr);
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
  if (verdict.kind == NameVerdict::kLocalOnly) {
    file->state = FileState::kLocalOnly;
    file->stamp.reset();
  } else {
    file->state = FileState::kWritten;  // what was sent under the new name
    NoteSent(*file, true, sendFrom);
  }
  return 0;
}

}  // namespace zq::mount
