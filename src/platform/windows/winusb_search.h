#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/device_search.h"
#include "platform/usb_id.h"
#include "platform/windows/usb_device_list.h"

namespace zq {

class WinUsbConsoleDevice;

// Finds a console bound to WinUSB, the system's generic driver: the
// present USB devices whose vendor:product ID is a console's (the known
// IDs and the adopted ones, read again at every search) and whose driver
// is WinUSB, each device path of theirs tried in turn ("Attempting to open
// <path>", the pipes chosen, "FAILED to open <path>"). The first that
// opens is the device; the other pipe of a device this search holds is
// opened on the same handle. winusb.dll is loaded only when such a device
// is present; without it nothing is tried.
class WinUsbSearch final : public DeviceSearch {
 public:
  using Listing = std::function<std::vector<WindowsUsbDevice>()>;

  // `ids` empty: the console IDs of this machine (ConsoleUsbIds()).
  explicit WinUsbSearch(Listing listing = ListWindowsUsbDevices, std::vector<UsbId> ids = {});

  std::unique_ptr<FoundDevice> FindDevice(const DiagnosticLines& lines) override;

 private:
  Listing listing_;
  std::vector<UsbId> ids_;
  std::weak_ptr<WinUsbConsoleDevice> open_;
};

// Whether a device with a console ID bound to WinUSB is present, seen in
// SetupAPI's list without opening it (WinUSB lets one handle hold a device).
bool WinUsbConsoleListed(const WinUsbSearch::Listing& listing = ListWindowsUsbDevices,
                         std::vector<UsbId> ids = {});

}  // namespace zq
