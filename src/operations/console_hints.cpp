/*
 * Turns USB candidates into translated hint lines, each ending in a newline and built around
 * DeviceLabel's text; NoConsoleHints picks at most one kind of line per device and appends them in
 * the devices' order.
 */
#include "operations/console_hints.h"

#include "texts/translate.h"

namespace zq {

// A device with no product name drops the comma and product part, giving "usb 1-1 (1209:0005)".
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
  // Singular or plural sentence by the count of names; the comma-joined names fill its one %s.
  return Fill(
      Tr(names.size() == 1 ? Msg("%s is a console another program holds: close that program\n")
                           : Msg("%s are consoles another program holds: close that program\n")),
      {joined});
}

std::string AdoptionHint(const UsbCandidate& device) {
  return Fill(Tr("%s could be the ZQ61: `zq61-cli usb --adopt %s` makes it the console\n"),
              {DeviceLabel(device), FormatUsbId(device.id)});
}

std::string NoConsoleHints(const std::vector<UsbCandidate>& devices) {
  std::string text;
  for (const UsbCandidate& device : devices) {
    // An unlisted device gets the adoption line whatever its access; a listed one with any access
    // other than these two adds nothing.
    if (!device.listed) {
      text += AdoptionHint(device);
    } else if (device.access == UsbCandidate::Access::kNoPermission) {
      text += Fill(Tr("%s is a console this user may not open: `sudo zq61-cli usb --adopt %s` "
                      "installs the udev rule that lets you\n"),
                   {DeviceLabel(device), FormatUsbId(device.id)});
    } else if (device.access == UsbCandidate::Access::kBusy) {
      text += HeldConsolesHint({DeviceLabel(device)});
    }
  }
  return text;
}

}  // namespace zq
