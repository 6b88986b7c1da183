#include "platform/mount_notice.h"

namespace zq {

namespace fs = std::filesystem;

// The card is mounted as a folder only where the system has user-space file
// systems; on Windows no process ever holds the console for a mount, so no
// notice is written and none is ever active.

fs::path MountNoticePath(const fs::path& deviceDir) {
  return deviceDir / "mounted";
}

bool WriteMountNotice(const fs::path&, const std::string&) {
  return false;
}

void RemoveMountNotice(const fs::path&) {}

std::optional<MountNotice> ActiveMountNotice(const fs::path&) {
  return std::nullopt;
}

}  // namespace zq
