#pragma once

#include <string>
#include <vector>

#include "platform/usb_id.h"
#include "platform/windows/usb_device_list.h"

namespace zq {

// The lines after "failed to open USB port" on Windows: for each device
// among `devices` whose ID is among `ids` and that no usable driver holds,
// the steps that bind WinUSB to it, one line each; none for a composite
// device's parent, whose functions are among `devices` themselves.
std::string MissingDriverHints(const std::vector<WindowsUsbDevice>& devices,
                               const std::vector<UsbId>& ids);

}  // namespace zq
