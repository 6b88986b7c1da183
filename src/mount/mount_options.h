#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zq::mount {

// How `zq61-cli mount` was asked to run.
struct MountOptions {
  std::string mountPoint;
  bool foreground = true;
  // Options handed to the kernel's FUSE mount as they are (-o allow_other, ...).
  std::vector<std::string> fuseOptions;
  std::uint64_t cacheBytes = std::uint64_t{256} << 20;
  bool debug = false;
};

// Parses the words after "mount": MOUNTPOINT, --foreground (-f),
// --background, -o OPT[,OPT], --cache-size MIB, --debug.
std::optional<MountOptions> ParseMountOptions(const std::vector<std::string>& words,
                                              std::string& error);

}  // namespace zq::mount
