#pragma once

#include <string>
#include <vector>

#include "platform/usb_id.h"

namespace zq {

// The IDs a console may have: the emulator's gadget, then those of
// ZQ61_USB_IDS, then those a person adopted (`ReadAdoptedUsbIds`).
std::vector<UsbId> ConsoleUsbIds(std::vector<std::string>* rejected = nullptr);

}  // namespace zq
