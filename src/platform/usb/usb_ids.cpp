/*
 * Builds the console ID list by appending the IDs from the environment and then the adopted file
 * after the emulator gadget, dropping any already listed, so each ID keeps the place of its first
 * occurrence.
 */
#include "platform/usb/usb_ids.h"

#include "platform/usb/adopted_usb_ids.h"

#include <algorithm>
#include <cstdlib>

namespace zq {

std::vector<UsbId> ConsoleUsbIds(std::vector<std::string>* rejected) {
  std::vector<UsbId> ids{kEmulatorGadgetId};
  std::vector<UsbId> more;
  if (const char* extra = std::getenv("ZQ61_USB_IDS"); extra != nullptr) {
    more = ParseUsbIds(extra, rejected);
  }
  const std::vector<UsbId> adopted = ReadAdoptedUsbIds();
  more.insert(more.end(), adopted.begin(), adopted.end());
  for (const UsbId id : more) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
      ids.push_back(id);
    }
  }
  return ids;
}

}  // namespace zq
