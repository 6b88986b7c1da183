/*
 * Chooses the folder where device sockets are looked for: the first non-empty source wins,
 * ZQ61_DEVICE_DIR as given, then XDG_RUNTIME_DIR with zq61 added.
 */
#include "platform/device_directory.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace zq {

std::filesystem::path DefaultDeviceDirectory() {
  if (const char* dir = std::getenv("ZQ61_DEVICE_DIR"); dir != nullptr && *dir != '\0') {
    return dir;
  }
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      runtime != nullptr && *runtime != '\0') {
    return std::filesystem::path(runtime) / "zq61";
  }
  // The last resort is named after the user id, so uid 1000 gives /tmp/zq61-1000 and different
  // users get different folders.
  return std::filesystem::path("/tmp") / ("zq61-" + std::to_string(::getuid()));
}

}  // namespace zq
