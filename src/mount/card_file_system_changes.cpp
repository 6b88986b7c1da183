// The card as a file system: creating, writing and truncating files.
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

int RefuseName(CardLink& link, const NameVerdict& verdict) {
  link.Say(verdict.message);
  return -verdict.error;
}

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
    return RefuseName(link_, verdict);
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

}  // namespace zq::mount
