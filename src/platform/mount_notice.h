#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zq {

// While `zq61-cli mount` holds the console, it leaves a notice in the
// device directory: the console serves one host at a time, so the window
// and the other commands read it and say that the card is mounted, instead
// of waiting for a console that cannot answer them.
struct MountNotice {
  long pid = 0;
  std::string mountPoint;
};

// The notice's file: "mounted" in the device directory (not a sub-folder,
// so no search takes it for a device interface).
std::filesystem::path MountNoticePath(const std::filesystem::path& deviceDir);

// Writes this process's notice (making the device directory if need be).
bool WriteMountNotice(const std::filesystem::path& deviceDir, const std::string& mountPoint);
// Removes the notice when it is this process's.
void RemoveMountNotice(const std::filesystem::path& deviceDir);
// The notice of another process that still runs; a notice left by a mount
// that was killed is ignored.
std::optional<MountNotice> ActiveMountNotice(const std::filesystem::path& deviceDir);

}  // namespace zq
