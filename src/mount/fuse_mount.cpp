// The thin layer between libfuse 3's high-level interface and CardFileSystem.
#define FUSE_USE_VERSION 35
#include "mount/fuse_mount.h"

#include <fuse.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "mount/abandoned_caches.h"
#include "mount/card_file_system.h"
#include "mount/mount_loop.h"
#include "texts/translate.h"

namespace zq::mount {

namespace {

CardFileSystem& Fs() {
  return *static_cast<CardFileSystem*>(fuse_get_context()->private_data);
}

std::ostream* g_err = nullptr;

// Runs one call's work: whatever it throws becomes the call's error, said
// on the mount's standard error, and never ends the mount.
template <typename Work>
auto Guarded(const char* call, Work&& work) -> decltype(work()) {
  const char* what = "unknown";
  int error = EIO;
  try {
    return work();
  } catch (const std::bad_alloc&) {
    what = "out of memory";
    error = ENOMEM;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  try {
    *g_err << "zq61-cli mount: " << call << " failed: " << what << '\n' << std::flush;
  } catch (...) {
  }
  return -error;
}

void FillStat(const NodeAttr& attr, struct stat& st) {
  std::memset(&st, 0, sizeof st);
  st.st_mode = attr.folder ? (S_IFDIR | 0755) : (S_IFREG | 0644);
  st.st_nlink = attr.folder ? 2 : 1;
  st.st_uid = ::getuid();
  st.st_gid = ::getgid();
  st.st_size = static_cast<off_t>(attr.size);
  st.st_blksize = 1 << 20;  // programs copy in pieces of this size
  st.st_blocks = static_cast<blkcnt_t>((attr.size + 511) / 512);
  st.st_mtime = st.st_ctime = st.st_atime = attr.modified;
}

void* Init(fuse_conn_info* conn, fuse_config* config) {
  // An open with O_TRUNC comes as one call, so a rewritten file is not
  // first sent empty.
  if ((conn->capable & FUSE_CAP_ATOMIC_O_TRUNC) != 0) {
    conn->want |= FUSE_CAP_ATOMIC_O_TRUNC;
  }
  // Whole files move at once: reads and writes in pieces of up to 1 MiB
  // cost fewer round trips through the kernel.
  conn->max_write = 1 << 20;
  conn->max_readahead = 1 << 20;
  // The mount keeps an unlinked open file itself; no hidden renames.
  config->hard_remove = 1;
  config->entry_timeout = 1;
  config->attr_timeout = 1;
  config->negative_timeout = 0;
  return fuse_get_context()->private_data;
}

int GetAttr(const char* path, struct stat* st, fuse_file_info* fi) {
  return Guarded("getattr", [&]() -> int {
    NodeAttr attr;
    const int r =
        path == nullptr && fi != nullptr ? Fs().HandleAttr(fi->fh, attr) : Fs().GetAttr(path, attr);
    if (r == 0) {
      FillStat(attr, *st);
    }
    return r;
  });
}

int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
            fuse_readdir_flags) {
  return Guarded("readdir", [&]() -> int {
    std::vector<DirEntry> entries;
    if (const int r = Fs().ReadDir(path, entries); r != 0) {
      return r;
    }
    struct stat st {};
    FillStat({true, 0, 0}, st);
    fill(buffer, ".", &st, 0, static_cast<fuse_fill_dir_flags>(0));
    fill(buffer, "..", nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    for (const DirEntry& entry : entries) {
      FillStat(entry.attr, st);
      fill(buffer, entry.name.c_str(), &st, 0, FUSE_FILL_DIR_PLUS);
    }
    return 0;
  });
}

int StatFs(const char*, struct statvfs* st) {
  return Guarded("statfs", [&]() -> int {
    CardSpace space;
    if (const int r = Fs().StatFs(space); r != 0) {
      return r;
    }
    std::memset(st, 0, sizeof *st);
    st->f_bsize = st->f_frsize = 512;
    st->f_blocks = space.total / 512;
    st->f_bfree = st->f_bavail = space.free / 512;
    st->f_namemax = 12;
    return 0;
  });
}

int Open(const char* path, fuse_file_info* fi) {
  return Guarded("open", [&]() -> int {
    std::uint64_t handle = 0;
    const int r = Fs().Open(path, fi->flags, handle);
    fi->fh = handle;
    return r;
  });
}

int Create(const char* path, mode_t, fuse_file_info* fi) {
  return Guarded("create", [&]() -> int {
    std::uint64_t handle = 0;
    const int r = Fs().Create(path, handle);
    fi->fh = handle;
    return r;
  });
}

int Read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
  return Guarded(
      "read", [&]() -> int { return static_cast<int>(Fs().Read(fi->fh, buffer, size, offset)); });
}

int Write(const char*, const char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
  return Guarded(
      "write", [&]() -> int { return static_cast<int>(Fs().Write(fi->fh, buffer, size, offset)); });
}

int Flush(const char*, fuse_file_info* fi) {
  return Guarded("flush", [&]() -> int { return Fs().Flush(fi->fh); });
}

int Fsync(const char*, int, fuse_file_info* fi) {
  return Guarded("fsync", [&]() -> int { return Fs().Fsync(fi->fh); });
}

int Release(const char*, fuse_file_info* fi) {
  return Guarded("release", [&]() -> int { return Fs().Release(fi->fh); });
}

int Truncate(const char* path, off_t size, fuse_file_info* fi) {
  return Guarded("truncate", [&]() -> int {
    return Fs().Truncate(path != nullptr ? path : "", size, fi != nullptr ? &fi->fh : nullptr);
  });
}

int Unlink(const char* path) {
  return Guarded("unlink", [&]() -> int { return Fs().Unlink(path); });
}

int Mkdir(const char* path, mode_t) {
  return Guarded("mkdir", [&]() -> int { return Fs().Mkdir(path); });
}

int Rmdir(const char* path) {
  return Guarded("rmdir", [&]() -> int { return Fs().Rmdir(path); });
}

int Rename(const char* from, const char* to, unsigned int flags) {
  if ((flags & RENAME_EXCHANGE) != 0) {
    return -EINVAL;
  }
  return Guarded("rename",
                 [&]() -> int { return Fs().Rename(from, to, (flags & RENAME_NOREPLACE) != 0); });
}

// The card keeps its own dates and has no owners or modes: programs that
// set them (cp -p, rsync -a, touch) go on as if they had.
int KeepAsIs(const char* path, fuse_file_info* fi) {
  return Guarded("setattr", [&]() -> int {
    NodeAttr attr;
    return path == nullptr && fi != nullptr ? Fs().HandleAttr(fi->fh, attr)
                                            : Fs().GetAttr(path, attr);
  });
}
int Chmod(const char* path, mode_t, fuse_file_info* fi) {
  return KeepAsIs(path, fi);
}
int Chown(const char* path, uid_t, gid_t, fuse_file_info* fi) {
  return KeepAsIs(path, fi);
}
int Utimens(const char* path, const timespec*, fuse_file_info* fi) {
  return KeepAsIs(path, fi);
}

fuse_operations Operations() {
  fuse_operations ops{};
  ops.init = Init;
  ops.getattr = GetAttr;
  ops.readdir = ReadDir;
  ops.statfs = StatFs;
  ops.open = Open;
  ops.create = Create;
  ops.read = Read;
  ops.write = Write;
  ops.flush = Flush;
  ops.fsync = Fsync;
  ops.release = Release;
  ops.truncate = Truncate;
  ops.unlink = Unlink;
  ops.mkdir = Mkdir;
  ops.rmdir = Rmdir;
  ops.rename = Rename;
  ops.chmod = Chmod;
  ops.chown = Chown;
  ops.utimens = Utimens;
  return ops;
}

}  // namespace

int ServeMount(LinkSession& link, const MountOptions& options, std::ostream& err,
               const std::function<void()>& mounted) {
  // What a killed mount had not sent is kept before its cache folder goes.
  for (const std::string& line : KeepAbandonedUnsent(FileCache::DefaultRoot(), KeepFolder())) {
    err << "zq61-cli mount: " << line << '\n';
  }
  FileCache cache(FileCache::DefaultRoot(), "mount-" + std::to_string(::getpid()),
                  options.cacheBytes);
  if (!cache.Usable()) {
    err << "zq61-cli mount: "
        << Fill(Tr("cannot make the cache folder %s"), {cache.Folder().string()}) << '\n';
    return 1;
  }
  CardFileSystem fileSystem(link, cache, err);

  // auto_unmount: the kernel's mount goes with this process, however it ends.
  std::vector<std::string> words = {"zq61-cli", "-o",
                                    "fsname=zq61,subtype=zq61,default_permissions,auto_unmount"};
  for (const std::string& option : options.fuseOptions) {
    words.insert(words.end(), {"-o", option});
  }
  if (options.debug) {
    words.push_back("-d");
  }
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  fuse_args args = FUSE_ARGS_INIT(static_cast<int>(argv.size()), argv.data());
  const fuse_operations ops = Operations();
  fuse* session = fuse_new(&args, &ops, sizeof ops, &fileSystem);
  if (session == nullptr) {
    err << "zq61-cli mount: " << Tr("the mount options were refused") << '\n';
    return 1;
  }
  // The handlers are in place before the mount is: a stop that comes as soon
  // as it appears ends it as any other.
  g_err = &err;
  NoteStopSignals();
  if (fuse_mount(session, options.mountPoint.c_str()) != 0) {
    RestoreStopSignals();
    fuse_destroy(session);
    err << "zq61-cli mount: " << Fill(Tr("cannot mount at %s"), {options.mountPoint}) << '\n';
    return 1;
  }
  if (mounted) {
    mounted();
  }
  const int loop = ServeRequests(fuse_get_session(session), fileSystem, err);
  fuse_unmount(session);
  fuse_destroy(session);
  fuse_opt_free_args(&args);
  fileSystem.Finish(KeepFolder());
  RestoreStopSignals();
  return loop < 0 ? 1 : 0;
}

}  // namespace zq::mount
