#include "operations/console_hints.h"

namespace zq {

std::string DeviceLabel(const UsbCandidate& device) {
  return "usb " + device.port + " (" + FormatUsbId(device.id) +
         (device.product.empty() ? "" : ", " + device.product) + ")";
}

std::string HeldConsolesHint(const std::vector<std::string>& names) {
  if (names.empty()) {
    return {};
  }
  std::string joined;
  for (const std::string& name : names) {
    joined += (joined.empty() ? "" : ", ") + name;
  }
  return joined + (names.size() == 1 ? " is a console" : " are consoles") +
         " another program holds: close that program\n";
}

std::string AdoptionHint(const UsbCandidate& device) {
  return DeviceLabel(device) + " could be the ZQ61: `zq61-cli usb --adopt " +
         FormatUsbId(device.id) + "` makes it the console\n";
}

std::string NoConsoleHints(const std::vector<UsbCandidate>& devices) {
  std::string text;
  for (const UsbCandidate& device : devices) {
    if (!device.listed) {
      text += AdoptionHint(device);
    } else if (device.access == UsbCandidate::Access::kNoPermission) {
      text += DeviceLabel(device) +
              " is a console this user may not open: `sudo zq61-cli usb --adopt " +
              FormatUsbId(device.id) + "` installs the udev rule that lets you\n";
    } else if (device.access == UsbCandidate::Access::kBusy) {
      text += HeldConsolesHint({DeviceLabel(device)});
    }
  }
  return text;
}

}  // namespace zq
