#include "operations/windows/missing_driver_hints.h"

#include <algorithm>

#include "operations/winusb_hint.h"

namespace zq {

std::string MissingDriverHints(const std::vector<WindowsUsbDevice>& devices,
                               const std::vector<UsbId>& ids) {
  std::string text;
  for (const WindowsUsbDevice& device : devices) {
    // A composite console's parent needs nothing: its functions, listed
    // with the same ID, each get their own line when they need it.
    if (std::find(ids.begin(), ids.end(), device.id) != ids.end() && !HasUsableDriver(device) &&
        !IsCompositeParent(device)) {
      const std::string label = "usb " + FormatUsbId(device.id) +
                                (device.description.empty() ? "" : " (" + device.description + ")");
      text += WinUsbBindingHint(label, device.id);
    }
  }
  return text;
}

}  // namespace zq
