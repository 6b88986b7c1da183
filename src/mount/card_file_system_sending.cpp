// The card as a file system: sending files whole, and the end of the mount.
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>

#include "mount/abandoned_caches.h"
#include "mount/card_file_system.h"
#include "mount/mount_names.h"
#include "operations/operation_texts.h"
#include "operations/path_rules.h"
#include "operations/status_messages.h"
#include "texts/translate.h"

namespace zq::mount {

int CardFileSystem::SendAs(const CachedFile& file, const std::string& path) {
  const std::uint64_t size = ContentSize(file.content);
  if (size > kLargestCardFile) {
    return -EFBIG;
  }
  const auto folder = ConsolePathOf(ParentOf(path));
  const auto name = ConsolePathOf("/" + NameOf(path));
  if (!folder || !name) {
    return -EINVAL;
  }
  if (int r = link_.Ready(); r != 0) {
    return r;
  }
  if (int r = RoomFor(path, size); r != 0) {
    return r;
  }
  std::vector<std::uint8_t> bytes;
  if (!ReadContent(file.content, bytes)) {
    link_.Say(Fill(Tr("cannot read %s"), {file.content.string()}));
    return -EIO;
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

int CardFileSystem::RoomFor(const std::string& path, std::uint64_t bytes) {
  // The space check the copy makes before it writes: a file the card
  // cannot hold is refused before a byte moves. A file it replaces gives
  // its space back. The console is asked afresh unless what it said last,
  // less what was written since, leaves room anyway.
  RemoteEntry old;
  const std::uint64_t replaced = FindCardEntry(path, old) == 0 && !old.IsFolder() ? old.size : 0;
  if (!freeEstimate_ || bytes > *freeEstimate_ + replaced) {
    CardSpace space;
    if (int r = StatFs(space); r != 0) {
      return r;
    }
  }
  if (bytes > *freeEstimate_ + replaced) {
    link_.Say(NamedError(text::kInsufficientSpace, text::kFileNameLabel, path));
    return -ENOSPC;
  }
  return 0;
}

int CardFileSystem::CheckPathFits(const std::string& path, bool folder) {
  const auto console = ConsolePathOf(path);
  if (console && (folder ? ConsoleFolderPathFits(*console) : ConsoleFilePathFits(*console))) {
    return 0;
  }
  link_.Say(
      NamedError(text::kTooLongPath, folder ? text::kFolderNameLabel : text::kFileNameLabel, path));
  return -ENAMETOOLONG;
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

int CardFileSystem::SendUnsent(CachedFile& file) {
  if (!IsUnsent(file.state)) {
    return 0;
  }
  const std::time_t from = std::time(nullptr);
  const int result = SendAs(file, file.path);
  NoteSent(file, result == 0, from);
  return result;
}

void CardFileSystem::NoteSent(CachedFile& file, bool sent, std::time_t from) {
  // A failed send keeps the content unsent: listed, and sent again by the
  // next fsync or close, or kept when the mount ends.
  file.state = NextState(file.state, sent ? FileEvent::kSendOk : FileEvent::kSendFailed);
  file.stamp.reset();
  if (sent) {
    cache_.MarkSent(file);
    file.stamp = CardStamp{static_cast<std::uint32_t>(ContentSize(file.content))};
    file.sentFrom = from;
    file.sentTo = std::time(nullptr);
  }
}

std::vector<std::string> CardFileSystem::OpenPaths() const {
  std::vector<std::string> paths;
  for (const auto& [id, open] : handles_) {
    if (std::find(paths.begin(), paths.end(), open.file->path) == paths.end()) {
      paths.push_back(open.file->path);
    }
  }
  return paths;
}

int CardFileSystem::Finish(const std::filesystem::path& keepFolder) {
  int kept = 0;
  for (CachedFile* file : cache_.All()) {
    const CardLink::Call call(link_);
    if (IsUnsent(file->state)) {
      SendUnsent(*file);
    }
    const bool unsent = IsUnsent(file->state);
    if (!unsent && (file->state != FileState::kLocalOnly || ContentSize(file->content) == 0)) {
      continue;
    }
    std::filesystem::path target = keepFolder;
    for (const std::string& part : Components(file->path)) {
      target /= part;
    }
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    std::filesystem::copy_file(file->content, target,
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
      // Its content and marker stay: the next mount keeps it.
      link_.Say(NotKeptYet(file->path, keepFolder, ec, cache_.Folder()));
      cache_.Retain();
      continue;
    }
    cache_.MarkSent(*file);  // kept: no later mount keeps it again
    ++kept;
    link_.Say(Fill(unsent ? Tr("kept %1 (not sent to the card) as %2")
                          : Tr("kept %1 (a name the card cannot hold) as %2"),
                   {file->path, target.string()}));
  }
  return kept;
}

}  // namespace zq::mount
