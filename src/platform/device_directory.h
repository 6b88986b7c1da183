#pragma once

#include <filesystem>

namespace zq {

// The folder where console interfaces appear: ZQ61_DEVICE_DIR when set and not
// empty, else $XDG_RUNTIME_DIR/zq61, else /tmp/zq61-<uid>; on Windows
// %LOCALAPPDATA%\ZQ61\devices, else the same under the temporary folder.
std::filesystem::path DefaultDeviceDirectory();

// Names of the two endpoints inside an interface folder.
inline constexpr const char* kConsoleToHostPipe = "PIPE00";
inline constexpr const char* kHostToConsolePipe = "PIPE02";

// On Windows, where named pipes cannot be listed, an interface folder holds
// instead a file of this name whose one line is the pipes' prefix
// ("\\.\pipe\zq61-emu-<pid>"): the endpoints are "<prefix>\PIPE00" and
// "<prefix>\PIPE02".
inline constexpr const char* kInterfacePipeFile = "pipe";

}  // namespace zq
