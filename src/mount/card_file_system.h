#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "link/link_session.h"
#include "mount/card_link.h"
#include "mount/file_cache.h"
#include "mount/listing_cache.h"

namespace zq::mount {
struct NameVerdict;

// What the mount shows of a file or folder.
struct NodeAttr {
  bool folder = false;
  std::uint64_t size = 0;
  std::time_t modified = 0;
};

struct DirEntry {
  std::string name;  // UTF-8
  NodeAttr attr;
};

// The card's space, as the console reports it.
struct CardSpace {
  std::uint32_t total = 0;
  std::uint32_t used = 0;
  std::uint32_t free = 0;
};

// The card as a file system, on mount paths ("/GAME/RUN.ZXE"). Each call
// returns 0 (or a byte count) on success and a negative error number on
// failure. The console moves whole files only, so a file is fetched whole
// into the cache when opened and sent whole when a program that wrote it
// closes it (Flush; an empty file waits for Release), syncs it (Fsync), or
// lets it go without either (Release). Used from one thread: one
// LinkSession serves one command at a time.
class CardFileSystem {
 public:
  CardFileSystem(LinkSession& link, FileCache& cache, std::ostream& err,
                 ListingCache::Clock clock = std::chrono::steady_clock::now);
  ~CardFileSystem();
  CardFileSystem(const CardFileSystem&) = delete;
  CardFileSystem& operator=(const CardFileSystem&) = delete;

  int GetAttr(const std::string& path, NodeAttr& attr);
  // The attributes of an open file, which may have no name any more.
  int HandleAttr(std::uint64_t handle, NodeAttr& attr);
  int ReadDir(const std::string& path, std::vector<DirEntry>& entries);
  int StatFs(CardSpace& space);

  // `flags` as open(2) takes them; `handle` names the open file afterwards.
  int Open(const std::string& path, int flags, std::uint64_t& handle);
  int Create(const std::string& path, std::uint64_t& handle);
  long Read(std::uint64_t handle, char* buffer, std::size_t size, std::int64_t offset);
  long Write(std::uint64_t handle, const char* buffer, std::size_t size, std::int64_t offset);
  int Flush(std::uint64_t handle);
  int Fsync(std::uint64_t handle);
  int Release(std::uint64_t handle);
  // With a handle: the open file (sent when it is closed); without: the
  // named file, sent at once unless a program holds it open for writing.
  int Truncate(const std::string& path, std::int64_t size, const std::uint64_t* handle);

  int Unlink(const std::string& path);
  int Mkdir(const std::string& path);
  int Rmdir(const std::string& path);
  // `noReplace`: an existing target is EEXIST instead of being replaced.
  int Rename(const std::string& from, const std::string& to, bool noReplace);

  // The mount paths of the files programs hold open.
  std::vector<std::string> OpenPaths() const;
  // The end of the mount: sends what is unsent; what could not be sent, and
  // local names that hold data, are copied below `keepFolder` with their
  // card paths and named on the mount's standard error. Returns how many.
  int Finish(const std::filesystem::path& keepFolder);

 private:
  struct Handle {
    CachedFile* file = nullptr;
    int fd = -1;
    bool writable = false;
  };
  // The listing of a mount folder, from the cache or the console.
  int Listing(const std::string& folderPath, const EntryList*& entries);
  // The card's entry for a mount path; -ENOENT when the card has none.
  int FindCardEntry(const std::string& path, RemoteEntry& entry);
  // A cached file that the card's listing does not speak for: a local name,
  // one being written, or one open.
  CachedFile* Pending(const std::string& path);
  // The cached file of a path, with the card's content fetched when
  // `needContent` (else empty content). -EISDIR for a folder.
  int Acquire(const std::string& path, bool needContent, CachedFile*& file);
  // Sends the file's content as card file `path`, after the space check.
  int SendAs(const CachedFile& file, const std::string& path);
  // Sends a file written since it was last sent, or whose send failed; a
  // failure leaves the card as it was and the content unsent.
  int SendUnsent(CachedFile& file);
  // Moves the file on by the outcome of a send that began at `from`.
  void NoteSent(CachedFile& file, bool sent, std::time_t from);
  // Whether the mount holds content for it the card does not: unsent or local.
  static bool HoldsContent(const CachedFile& file) {
    return IsUnsent(file.state) || file.state == FileState::kLocalOnly;
  }
  // 0 when the card has room for `bytes` as card file `path` (a file it
  // replaces gives its space back); -ENOSPC, said, when it has not.
  int RoomFor(const std::string& path, std::uint64_t bytes);
  // Whether the cached content is the card file the listing shows; moves a
  // sent file on by what the listing shows.
  bool ListedAsKept(CachedFile& file, const RemoteEntry& entry);
  // A console connected again may hold another card: no stamp holds.
  void NoteReconnect();
  // A program wrote or truncated the file.
  void Changed(CachedFile& file);
  int TruncateAndSend(CachedFile& file, std::uint64_t oldSize, std::uint64_t newSize);
  // Removes a card file or folder the card lists, and its entry from the
  // kept listing; a failure drops every listing.
  int RemoveFromCard(const std::string& path, const std::string& name, bool folder);
  // -ENAMETOOLONG, said, when the link could not name the card path of a
  // new file or folder `path` again once it is made.
  int CheckPathFits(const std::string& path, bool folder);
  // Takes what a write may have cost from the free space last reported.
  void SpendEstimate(std::uint64_t bytes);
  int OpenHandle(CachedFile& file, bool writable, std::uint64_t& handle);
  Handle* Find(std::uint64_t handle);
  // Drops a cached file; an open one lives on unnamed until closed.
  void Forget(const std::string& key);

  CardLink link_;
  FileCache& cache_;
  ListingCache listings_;
  std::map<std::uint64_t, Handle> handles_;
  std::vector<std::unique_ptr<CachedFile>> unnamed_;
  std::uint64_t nextHandle_ = 0;
  // The card's free bytes as last reported, less an upper bound of what was
  // written since: asking the console costs it a count of the whole card.
  std::optional<std::uint64_t> freeEstimate_;
  std::uint64_t connections_ = 0;             // the link's connections when last looked at
  std::time_t mounted_ = std::time(nullptr);  // the root's date: the card lists none
};

// The largest file the link's 32-bit sizes carry.
inline constexpr std::uint64_t kLargestCardFile = 0xFFFFFFFFu;

// A refused name: its message said on the link, and the error the program sees.
int RefuseName(CardLink& link, const NameVerdict& verdict);

// The entry the card lists for a name the mount just wrote.
RemoteEntry WrittenEntry(const std::string& path, bool folder, std::uint32_t size);

// The listing's date and time as a point in local time.
std::time_t EntryTime(const RemoteEntry& entry);

}  // namespace zq::mount
