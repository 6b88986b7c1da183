#pragma once

#include <string>
#include <vector>

#include "operations/windows/missing_driver_hints.h"
#include "platform/usb_id.h"
#include "platform/windows/usb_device_list.h"

namespace zq::cli {

// `zq61-cli usb` on Windows: a table of the devices whose ID is among
// `ids` (ID, the driver each is bound to, whether zq61 can open it, its
// instance ID and description), "no USB device has a console ID" when
// none, then for each console without a usable driver the steps that bind
// WinUSB to it.
std::string WindowsUsbReport(const std::vector<WindowsUsbDevice>& devices,
                             const std::vector<UsbId>& ids);

}  // namespace zq::cli
