// The card as a file system: removing files, and making, removing and renaming names and folders.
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

int CardFileSystem::RemoveFromCard(const std::string& path, const std::string& name, bool folder) {
  if (int r = link_.Ready(); r != 0) {
    return r;
  }
  const std::string consolePath = *ConsolePathOf(path);
  const Status s =
      folder ? link_.Link().RemoveFolder(consolePath) : link_.Link().RemoveFile(consolePath);
  if (s != status::kOk) {
    listings_.DropAll();
    return link_.Fail(StatusFamily::Remove, s,
                      folder ? text::kFolderNameLabel : text::kFileNameLabel, path);
  }
  listings_.Erase(PathKey(ParentOf(path)), name);
  return 0;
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
    if (int r = RemoveFromCard(path, entry.name, false); r != 0) {
      return r;
    }
  }
  Forget(key);
  return 0;
}

int CardFileSystem::Mkdir(const std::string& path) {
  const CardLink::Call call(link_);
  const NameVerdict verdict = JudgeFolderName(NameOf(path));
  if (verdict.kind == NameVerdict::kRefused) {
    return RefuseName(link_, verdict);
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
  return RemoveFromCard(path, entry.name, true);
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
    return RefuseName(link_, verdict);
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
