#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/remote_entry.h"

namespace zq::mount {

// What the card's listing says of a file: when it differs, the file changed.
struct CardStamp {
  std::uint32_t size = 0;
  std::uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
  bool operator==(const CardStamp&) const = default;
};
CardStamp StampOf(const RemoteEntry& entry);

// The state of one cached file. Each is a named state, never a combination
// of flags: what the mount does with a file depends on this alone.
enum class FileState {
  kFetched,    // a copy of the card file the listing showed with `stamp`
  kWritten,    // written since it was last sent: unsent
  kSent,       // sent whole; awaits the listing of exactly what was sent
  kFailed,     // its send failed: unsent, sent again at the next fsync or close
  kLocalOnly,  // a name the card cannot hold: never sent
};

// What happens to a cached file.
enum class FileEvent {
  kWrite,         // written or truncated by a program
  kSendOk,        // the console took all of it
  kSendFailed,    // the console did not
  kListedAsSent,  // a listing shows the card file as it was sent
  kListedOther,   // a listing shows another card file under its name
};

// The state a file is in after `event`; the state itself when the event
// changes nothing. A local-only file stays local-only.
FileState NextState(FileState state, FileEvent event);

// Whether the card holds something else than the file's content: written
// and not yet sent, or a failed send.
constexpr bool IsUnsent(FileState state) {
  return state == FileState::kWritten || state == FileState::kFailed;
}

// One file of the mount held on the PC: fetched whole from the card, being
// written, or a name the card cannot hold (kept only here).
struct CachedFile {
  std::string key;   // PathKey of its mount path
  std::string path;  // its mount path as last named
  std::filesystem::path content;
  FileState state = FileState::kFetched;
  // kFetched: the listing's stamp of the card file the content copies
  // (none: a copy no listing speaks for any more, fetched again when opened).
  // kSent: the size sent and the time of the send, which the next listing
  // must show for the content to count as the card's.
  std::optional<CardStamp> stamp;
  std::time_t sentFrom = 0, sentTo = 0;
  int opens = 0;
  bool marked = false;  // its content is named in a marker beside it
  std::uint64_t lastUse = 0;
  std::uint64_t counted = 0;  // its content's size when last counted
  // Whether the card's listing cannot speak for it: unsent, local, or open.
  bool Pending() const { return IsUnsent(state) || state == FileState::kLocalOnly || opens > 0; }
};

// The mount's files on the PC, in a folder of their own below the user's
// cache folder (never /tmp), bounded in size: files that are closed and
// hold nothing unsent go, least recently used first, once the bound is passed.
class FileCache {
 public:
  // $XDG_CACHE_HOME/zq61, else ~/.cache/zq61.
  static std::filesystem::path DefaultRoot();

  // Takes `folder` (made afresh, emptied) as this mount's; removes it when
  // it goes, unless Retain was called. Under the same root, folders of
  // mounts whose process is gone ("mount-<pid>") are removed too, but for
  // those that still hold a marker: content no mount could keep yet.
  FileCache(std::filesystem::path root, std::string folderName, std::uint64_t limitBytes);
  ~FileCache();
  FileCache(const FileCache&) = delete;
  FileCache& operator=(const FileCache&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  // False when the folder could not be made.
  bool Usable() const { return usable_; }
  // The folder stays when the cache goes: the end of the mount could not
  // keep everything, and the next mount tries again.
  void Retain() { retained_ = true; }

  CachedFile* Find(const std::string& key);
  // A new entry with an empty content file (an existing one of that key is
  // replaced); nullptr when the content file cannot be made.
  CachedFile* Make(const std::string& key, const std::string& path);
  void Remove(const std::string& key);
  // Takes the entry out of the cache, content file and all, to the caller.
  std::unique_ptr<CachedFile> Detach(const std::string& key);
  // Moves the entry to a new key and path, keeping its content file (open
  // descriptors stay valid). An entry at the new key is removed first.
  CachedFile* Rename(const std::string& fromKey, const std::string& toKey,
                     const std::string& toPath);
  // Every entry, for the end of the mount.
  std::vector<CachedFile*> All();
  // A reconnected console may hold another card: no stamp is believed any
  // more. Closed copies of the card go; open ones are fetched again.
  void ForgetStamps();
  // What a program wrote and the card does not hold yet is named in a
  // marker beside its content ("<content>.unsent", holding its mount
  // path), so that the next mount keeps it even when this one is killed.
  void MarkUnsent(CachedFile& file);
  void MarkSent(CachedFile& file);
  // Marks the entry used now, for the eviction order.
  void Touch(CachedFile& file) { file.lastUse = ++useCount_; }

  // The entries a folder's listing must add to what the card lists: local
  // names and files written but not sent yet.
  std::vector<const CachedFile*> PendingIn(const std::string& folderKey) const;

  // The content's size counted afresh (after a fetch, a truncation, or when
  // closed): the bound is kept on counted sizes, so that no open, close or
  // trim looks at every file again.
  void Recount(CachedFile& file);
  std::uint64_t Bytes() const { return total_; }
  // Evicts closed, clean, card-backed files until the bound holds again.
  void Trim();

 private:
  std::filesystem::path folder_;
  std::uint64_t limit_;
  bool usable_ = false;
  bool retained_ = false;
  std::uint64_t nextContent_ = 0;
  std::uint64_t useCount_ = 0;
  std::uint64_t total_ = 0;
  std::map<std::string, std::unique_ptr<CachedFile>> files_;
};

// The marker that names an unsent content file: "<content>.unsent".
std::filesystem::path UnsentMarker(const std::filesystem::path& content);
// The size of a content file (0 when it cannot be read).
std::uint64_t ContentSize(const std::filesystem::path& path);
// The whole content of a file, or writes it whole; false on any failure.
bool ReadContent(const std::filesystem::path& path, std::vector<std::uint8_t>& out);
bool WriteContent(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace zq::mount
