#pragma once

#include <string>

#include "platform/usb_id.h"

namespace zq {

// Windows build only (operations/windows/): the line after "failed to open
// USB port" for a console found without a driver this program can open
// (the console's own driver does not install on 64-bit Windows 10 and 11):
// how to bind WinUSB to it, with the ID to pick. `label` names the device
// as the person sees it.
std::string WinUsbBindingHint(const std::string& label, UsbId id);

}  // namespace zq
