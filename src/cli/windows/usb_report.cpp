/*
 * Builds the text of the usb report: one padded row per device whose ID is listed, a header only
 * when at least one row exists, and the missing-driver hints after the table.
 */
#include "cli/windows/usb_report.h"

#include <algorithm>

#include "operations/windows/missing_driver_hints.h"

namespace zq::cli {
namespace {

bool Listed(const WindowsUsbDevice& device, const std::vector<UsbId>& ids) {
  return std::find(ids.begin(), ids.end(), device.id) != ids.end();
}

std::string Padded(std::string text, std::size_t width) {
  // At least one space always follows, so a text as wide as its column or wider still stays apart
  // from the next: "ID" at width 11 gets nine spaces, and a 14-character driver name at width 14
  // becomes 15 characters.
  text.resize(std::max(text.size() + 1, width), ' ');
  return text;
}

std::string DriverOf(const WindowsUsbDevice& device) {
  return device.service.empty() ? "(none)" : device.service;
}

}  // namespace

std::string WindowsUsbReport(const std::vector<WindowsUsbDevice>& devices,
                             const std::vector<UsbId>& ids) {
  std::string table;
  for (const WindowsUsbDevice& device : devices) {
    if (!Listed(device, ids)) {
      continue;
    }
    table += Padded(FormatUsbId(device.id), 11) + Padded(DriverOf(device), 14) +
             Padded(HasUsableDriver(device) ? "yes" : "no", 8) + device.instanceId +
             (device.description.empty() ? "" : "  " + device.description) + "\n";
  }
  if (table.empty()) {
    return "no USB device has a console ID\n";
  }
  return Padded("ID", 11) + Padded("DRIVER", 14) + Padded("USABLE", 8) + "DEVICE\n" + table +
         MissingDriverHints(devices, ids);
}

}  // namespace zq::cli
