// The card as a file system: looking up, listing, opening and reading.
#include "mount/card_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "mount/mount_names.h"
#include "operations/operation_texts.h"
#include "operations/path_rules.h"
#include "platform/card_text.h"
#include "platform/codepage.h"
#include "texts/translate.h"

namespace zq::mount {

namespace {

bool IsDotName(std::string_view name) {
  return name == "." || name == "..";
}

// Folders report size 0 whatever the listing carries, and the date comes from the listing's fields
// through EntryTime.
NodeAttr AttrOf(const RemoteEntry& entry) {
  return {entry.IsFolder(), entry.IsFolder() ? 0 : entry.size, EntryTime(entry)};
}

// Size and date come from the cached content file on disk, not from the card; if stat fails, the
// result stays at its defaults: a file of size 0 dated 0.
NodeAttr AttrOf(const CachedFile& file) {
  struct stat info {};
  NodeAttr attr;
  if (::stat(file.content.c_str(), &info) == 0) {
    attr.size = static_cast<std::uint64_t>(info.st_size);
    attr.modified = info.st_mtime;
  }
  return attr;
}

}  // namespace

// Builds a broken-down local time from the listing's fields, so month 1 becomes tm_mon 0; tm_isdst
// -1 lets mktime work out daylight saving itself, and a time mktime cannot represent comes back as
// 0.
std::time_t EntryTime(const RemoteEntry& entry) {
  std::tm when{};
  when.tm_year = entry.year - 1900;
  when.tm_mon = entry.month - 1;
  when.tm_mday = entry.day;
  when.tm_hour = entry.hour;
  when.tm_min = entry.minute;
  when.tm_isdst = -1;
  const std::time_t time = std::mktime(&when);
  return time == static_cast<std::time_t>(-1) ? 0 : time;
}

CardFileSystem::CardFileSystem(LinkSession& link, FileCache& cache, std::ostream& err,
                               ListingCache::Clock clock)
    : link_(link, err), cache_(cache), listings_(std::move(clock)) {}

// Closes every descriptor still held by handles that were never released; the cached files
// themselves belong to the FileCache.
CardFileSystem::~CardFileSystem() {
  for (auto& [id, handle] : handles_) {
    ::close(handle.fd);
  }
}

// A kept listing is served without touching the console; only a miss asks the console, and the
// answer is kept under the folder's PathKey for later calls.
int CardFileSystem::Listing(const std::string& folderPath, const EntryList*& entries) {
  const std::string key = PathKey(folderPath);
  // A console known to be gone shows nothing it listed before.
  if (!link_.Link().IsConnected() || link_.Link().ConsoleGone()) {
    listings_.DropAll();
  }
  entries = listings_.Find(key);
  if (entries != nullptr) {
    return 0;
  }
  const auto console = ConsolePathOf(folderPath);
  if (!console) {
    return -ENOENT;
  }
  if (int r = link_.Ready(); r != 0) {
    return r;
  }
  // Runs before the console is asked, so a reconnection since the last look clears every stamp
  // before a fresh listing could be matched against files kept from another card.
  NoteReconnect();
  EntryList listed;
  const Status s = link_.Link().ListFolder(listed, ConsoleFolder(*console), ListMode::Full);
  if (s == status::kConsoleFailed || s == status::kPathMissing) {
    return -ENOENT;  // the console refuses to list a folder it does not have
  }
  if (s != status::kOk) {
    return link_.Fail(StatusFamily::CopyListing, s, text::kFolderNameLabel, folderPath);
  }
  entries = &listings_.Keep(key, std::move(listed));
  return 0;
}

// The last name is converted to CP949 first: a name with no CP949 form, or an empty one, cannot be
// on the card and is ENOENT. The first listed entry matching regardless of case wins.
int CardFileSystem::FindCardEntry(const std::string& path, RemoteEntry& entry) {
  const auto cardName = Utf8ToCp949(NameOf(path));
  if (!cardName || cardName->empty()) {
    return -ENOENT;
  }
  const EntryList* entries = nullptr;
  if (int r = Listing(ParentOf(path), entries); r != 0) {
    return r;
  }
  const auto found = std::find_if(entries->begin(), entries->end(), [&](const RemoteEntry& e) {
    return SameCardNameIgnoringCase(e.name, *cardName);
  });
  if (found == entries->end()) {
    return -ENOENT;
  }
  entry = *found;
  return 0;
}

CachedFile* CardFileSystem::Pending(const std::string& path) {
  CachedFile* file = cache_.Find(PathKey(path));
  return file != nullptr && file->Pending() ? file : nullptr;
}

// The root has no card entry, so it is reported as a folder dated when the mount began; a cached
// file holding unsent or local content wins over what the card lists.
int CardFileSystem::GetAttr(const std::string& path, NodeAttr& attr) {
  const CardLink::Call call(link_);
  if (Components(path).empty()) {
    attr = {true, 0, mounted_};
    return 0;
  }
  if (const CachedFile* file = Pending(path); file != nullptr && HoldsContent(*file)) {
    attr = AttrOf(*file);
    return 0;
  }
  RemoteEntry entry;
  if (int r = FindCardEntry(path, entry); r != 0) {
    return r;
  }
  attr = AttrOf(entry);
  return 0;
}

// Works through the handle's file pointer, so a file Forget has already unnamed still answers.
int CardFileSystem::HandleAttr(std::uint64_t handle, NodeAttr& attr) {
  const Handle* open = Find(handle);
  if (open == nullptr) {
    return -EBADF;
  }
  attr = AttrOf(*open->file);
  return 0;
}

// Card entries come first, and a pending file of the same PathKey replaces the card's entry.
// Pending files left over are names the card does not list yet and are added at the end.
int CardFileSystem::ReadDir(const std::string& path, std::vector<DirEntry>& entries) {
  const CardLink::Call call(link_);
  const EntryList* listed = nullptr;
  if (int r = Listing(path, listed); r != 0) {
    return r;
  }
  entries.clear();
  // What the mount holds that the card does not yet: shown with its own
  // size, in place of the card's entry of that name.
  std::map<std::string, const CachedFile*> pending;
  for (const CachedFile* file : cache_.PendingIn(PathKey(path))) {
    pending[PathKey(NameOf(file->path))] = file;
  }
  for (const RemoteEntry& entry : *listed) {
    const auto name = PcNameOf(entry.name);
    if (IsDotName(entry.name) || !name) {
      continue;  // a name with no exact PC form would stand for another file
    }
    // An empty map skips the PathKey work for every listed entry.
    const auto held = pending.empty() ? pending.end() : pending.find(PathKey(*name));
    if (held == pending.end()) {
      entries.push_back({*name, AttrOf(entry)});
    } else {
      entries.push_back({*name, AttrOf(*held->second)});
      pending.erase(held);
    }
  }
  for (const auto& [key, file] : pending) {
    entries.push_back({NameOf(file->path), AttrOf(*file)});
  }
  return 0;
}

// A failed query clears the free-space estimate rather than leaving an old figure in place; a
// successful one starts it again from the console's count.
int CardFileSystem::StatFs(CardSpace& space) {
  const CardLink::Call call(link_);
  if (int r = link_.Ready(); r != 0) {
    return r;
  }
  const Status s = link_.Link().QueryDiskInfo(space.total, space.used, space.free);
  if (s != status::kOk) {
    freeEstimate_.reset();
    return link_.Fail(StatusFamily::DiskSpace, s, text::kFolderNameLabel, "/");
  }
  freeEstimate_ = space.free;
  return 0;
}

// The order matters: a pending file is returned without any console call; otherwise the card entry
// decides, a kept copy that still matches the listing is reused, and only then is content fetched.
// An empty card file, or a call that does not need content, gets empty content without a transfer.
int CardFileSystem::Acquire(const std::string& path, bool needContent, CachedFile*& file) {
  file = Pending(path);
  if (file != nullptr) {
    return 0;
  }
  RemoteEntry entry;
  if (int r = FindCardEntry(path, entry); r != 0) {
    return r;
  }
  if (entry.IsFolder()) {
    return -EISDIR;
  }
  const std::string key = PathKey(path);
  file = cache_.Find(key);
  if (file != nullptr && ListedAsKept(*file, entry)) {
    cache_.Touch(*file);
    return 0;
  }
  std::vector<std::uint8_t> bytes;
  if (needContent && entry.size > 0) {
    if (int r = link_.Ready(); r != 0) {
      return r;
    }
    const std::string console = *ConsolePathOf(path);
    const Status s = link_.Link().ReceiveFile(console, entry.name, bytes, nullptr, nullptr);
    if (s != status::kOk) {
      return link_.Fail(StatusFamily::FileTransfer, s, text::kFileNameLabel, path);
    }
  }
  file = cache_.Make(key, path);
  if (file == nullptr || !WriteContent(file->content, bytes)) {
    cache_.Remove(key);
    file = nullptr;
    link_.Say(Fill(Tr("cannot keep a file in %s"), {cache_.Folder().string()}));
    return -EIO;
  }
  if (needContent) {
    file->stamp = StampOf(entry);  // else it is written at once
  }
  cache_.Recount(*file);
  return 0;
}

// A listing carries minutes only, so the send's start is rounded down to its minute: with sentFrom
// at 125 seconds, any listed time from 120 through sentTo counts as this mount's send.
bool CardFileSystem::ListedAsKept(CachedFile& file, const RemoteEntry& entry) {
  const CardStamp listed = StampOf(entry);
  if (file.state == FileState::kSent) {
    // The console dates a file when it writes it: the listing shows what
    // this mount sent when it has the size sent and a date within the send.
    const std::time_t when = EntryTime(entry);
    const bool same = file.stamp && file.stamp->size == listed.size &&
                      when >= file.sentFrom - file.sentFrom % 60 && when <= file.sentTo;
    file.state = NextState(file.state, same ? FileEvent::kListedAsSent : FileEvent::kListedOther);
    file.stamp = same ? std::optional(listed) : std::nullopt;
    return same;
  }
  // A fetched copy is kept only while the card lists exactly the stamp it was fetched with.
  return file.state == FileState::kFetched && file.stamp == listed;
}

void CardFileSystem::NoteReconnect() {
  if (link_.Connections() != connections_) {
    connections_ = link_.Connections();
    cache_.ForgetStamps();
  }
}

// Every write drops the stamp, so the card's listing no longer speaks for the file; the unsent
// marker is written only once, while the file is not marked.
void CardFileSystem::Changed(CachedFile& file) {
  file.state = NextState(file.state, FileEvent::kWrite);
  file.stamp.reset();
  if (!file.marked) {
    cache_.MarkUnsent(file);
  }
}

// The content is opened read-write even for a read-only handle, since whether the handle may write
// is kept in Handle.writable. The pre-increment means handle 0 is never issued. Trim runs after
// Touch, so the file just opened counts as the most recently used.
int CardFileSystem::OpenHandle(CachedFile& file, bool writable, std::uint64_t& handle) {
  const int fd = ::open(file.content.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    return -EIO;
  }
  handle = ++nextHandle_;
  handles_[handle] = {&file, fd, writable};
  ++file.opens;
  cache_.Touch(file);
  cache_.Trim();
  return 0;
}

CardFileSystem::Handle* CardFileSystem::Find(std::uint64_t handle) {
  const auto found = handles_.find(handle);
  return found == handles_.end() ? nullptr : &found->second;
}

// A truncating open skips the fetch, because the content is emptied straight away.
int CardFileSystem::Open(const std::string& path, int flags, std::uint64_t& handle) {
  const CardLink::Call call(link_);
  const bool writable = (flags & O_ACCMODE) != O_RDONLY;
  const bool truncating = writable && (flags & O_TRUNC) != 0;
  CachedFile* file = nullptr;
  if (int r = Acquire(path, !truncating, file); r != 0) {
    return r;
  }
  if (truncating) {
    if (::truncate(file->content.c_str(), 0) != 0) {
      return -EIO;
    }
    Changed(*file);
  }
  return OpenHandle(*file, writable, handle);
}

long CardFileSystem::Read(std::uint64_t handle, char* buffer, std::size_t size,
                          std::int64_t offset) {
  Handle* open = Find(handle);
  if (open == nullptr) {
    return -EBADF;
  }
  const ssize_t n = ::pread(open->fd, buffer, size, offset);
  return n < 0 ? -errno : n;
}

int CardFileSystem::Release(std::uint64_t handle) {
  const CardLink::Call call(link_);
  Handle* open = Find(handle);
  if (open == nullptr) {
    return -EBADF;
  }
  // A file its flush sent, or failed to send, is not sent again here: a
  // failure reached close(), and a failed file waits for the next try.
  const int result =
      open->writable && open->file->state == FileState::kWritten ? SendUnsent(*open->file) : 0;
  // Saved before erase, because open points into the handles_ entry that erase destroys.
  CachedFile* file = open->file;
  ::close(open->fd);
  handles_.erase(handle);
  --file->opens;
  cache_.Recount(*file);
  // On the last close of an unnamed file, its content file is deleted, and erasing it from
  // unnamed_ frees the CachedFile.
  if (file->opens == 0) {
    const auto unnamed = std::find_if(unnamed_.begin(), unnamed_.end(),
                                      [file](const auto& kept) { return kept.get() == file; });
    if (unnamed != unnamed_.end()) {
      ::unlink(file->content.c_str());
      unnamed_.erase(unnamed);
    }
  }
  cache_.Trim();
  return result;
}

// A file with open handles is detached rather than removed, so the handles' pointers stay valid.
// Its state becomes kLocalOnly so that Release, which sends only kWritten files, never sends it.
void CardFileSystem::Forget(const std::string& key) {
  CachedFile* file = cache_.Find(key);
  if (file == nullptr) {
    return;
  }
  if (file->opens == 0) {
    cache_.Remove(key);
    return;
  }
  std::unique_ptr<CachedFile> kept = cache_.Detach(key);
  kept->state = FileState::kLocalOnly;  // what its programs still write goes nowhere
  unnamed_.push_back(std::move(kept));
}

}  // namespace zq::mount
