#pragma once

#include <functional>
#include <iosfwd>

#include "link/link_session.h"
#include "mount/mount_options.h"

namespace zq::mount {

// Mounts the card of the connected console at the options' mount point
// with libfuse 3 and serves it on this thread, one request at a time, until
// it is unmounted or the process is told to end (SIGINT, SIGTERM, SIGHUP).
// `mounted` runs once the mount is in place. Returns 0, or 1 when the mount
// could not be made (said on `err`).
int ServeMount(LinkSession& link, const MountOptions& options, std::ostream& err,
               const std::function<void()>& mounted);

}  // namespace zq::mount
