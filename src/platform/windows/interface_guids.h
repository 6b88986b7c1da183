#pragma once

#include <string_view>
#include <vector>

#include "platform/windows/windows_api.h"

namespace zq {

// The interface GUIDs in a device's DeviceInterfaceGUIDs (REG_MULTI_SZ) or
// DeviceInterfaceGUID (REG_SZ) value, as a WinUSB INF or Zadig writes it:
// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" each, in their order; a text that
// is no GUID is passed over, and an empty text ends the list.
std::vector<GUID> InterfaceGuidsIn(std::string_view value);

}  // namespace zq
