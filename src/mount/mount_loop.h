#pragma once

#include <filesystem>
#include <iosfwd>

struct fuse_session;

namespace zq::mount {

class CardFileSystem;

// SIGINT, SIGTERM and SIGHUP are noted instead of ending the program (the
// loop below ends the mount), SIGPIPE is ignored; RestoreStopSignals gives
// them their default handling back.
void NoteStopSignals();
void RestoreStopSignals();

// Answers the kernel's requests one at a time until the mount is gone, or a
// stop signal came and no program holds a file open any more (at most 10 s
// after it, said on `err`). Returns 0, or a negative error of the device.
int ServeRequests(fuse_session* session, CardFileSystem& fileSystem, std::ostream& err);

// Where the end of the mount keeps what it could not send: a folder of its
// own below $XDG_DATA_HOME/zq61 (else ~/.local/share/zq61), made only when
// something is kept.
std::filesystem::path KeepFolder();

}  // namespace zq::mount
