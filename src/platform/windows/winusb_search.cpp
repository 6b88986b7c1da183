/*
 * Finds a WinUSB-bound console and hands out its two pipes as endpoints sharing one
 * WinUsbConsoleDevice. FindDevice first reuses a device that earlier endpoints still hold.
 * Otherwise it filters the listing by driver and ID, loads the library on the first match only,
 * and tries each interface path until one opens.
 */
#include "platform/windows/winusb_search.h"

#include <algorithm>

#include "platform/device_directory.h"
#include "platform/usb/usb_ids.h"
#include "platform/windows/winusb_device.h"
#include "platform/windows/winusb_endpoint.h"
#include "platform/windows/winusb_library.h"

namespace zq {
namespace {

class FoundWinUsbDevice final : public FoundDevice {
 public:
  explicit FoundWinUsbDevice(std::shared_ptr<WinUsbConsoleDevice> device)
      : device_(std::move(device)) {}

  std::string Name() const override { return device_->Path(); }
  std::string PipePath(std::string_view pipeName) const override {
    return device_->Path() + "\\" + std::string(pipeName);
  }

  std::unique_ptr<Endpoint> OpenPipe(std::string_view pipeName, int& error) override {
    if (pipeName == kConsoleToHostPipe) {
      return std::make_unique<WinUsbEndpoint>(device_, device_->Pipes().inAddress);
    }
    if (pipeName == kHostToConsolePipe) {
      return std::make_unique<WinUsbEndpoint>(device_, device_->Pipes().outAddress);
    }
    error = ERROR_FILE_NOT_FOUND;
    return nullptr;
  }

 private:
  std::shared_ptr<WinUsbConsoleDevice> device_;
};

}  // namespace

WinUsbSearch::WinUsbSearch(Listing listing, std::vector<UsbId> ids)
    : listing_(std::move(listing)), ids_(std::move(ids)) {}

std::unique_ptr<FoundDevice> WinUsbSearch::FindDevice(const DiagnosticLines& lines) {
  // open_ is weak: while any endpoint keeps the device alive, the other pipe opens on its handle.
  // Once all are gone it expires, and the next search lists devices afresh.
  if (auto device = open_.lock()) {
    lines.Print("Attempting to open " + device->Path() + "\n");
    return std::make_unique<FoundWinUsbDevice>(device);
  }
  const std::vector<UsbId> ids = ids_.empty() ? ConsoleUsbIds() : ids_;
  const WinUsbLibrary* library = nullptr;
  for (const WindowsUsbDevice& candidate :
       listing_ ? listing_() : std::vector<WindowsUsbDevice>{}) {
    if (!BoundToWinUsb(candidate) || std::find(ids.begin(), ids.end(), candidate.id) == ids.end()) {
      continue;
    }
    // A machine with no matching device never loads winusb.dll; if loading fails, the whole search
    // ends at once.
    if (library == nullptr && (library = WinUsbLibrary::Get()) == nullptr) {
      return nullptr;  // no winusb.dll: nothing can be opened this way
    }
    for (const std::string& path : candidate.interfacePaths) {
      lines.Print("Attempting to open " + path + "\n");
      std::string pipesLine;
      unsigned long error = 0;
      if (auto device = WinUsbConsoleDevice::Open(*library, path, pipesLine, error)) {
        lines.Print(pipesLine);
        // The first path that opens is kept and returned, and no later candidate or path is tried.
        open_ = device;
        return std::make_unique<FoundWinUsbDevice>(device);
      }
      lines.Print("FAILED to open " + path + "\n");
    }
  }
  return nullptr;
}

// Unlike FindDevice, this also requires at least one interface path and never loads the library.
bool WinUsbConsoleListed(const WinUsbSearch::Listing& listing, std::vector<UsbId> ids) {
  if (ids.empty()) {
    ids = ConsoleUsbIds();
  }
  for (const WindowsUsbDevice& device : listing()) {
    if (BoundToWinUsb(device) && !device.interfacePaths.empty() &&
        std::find(ids.begin(), ids.end(), device.id) != ids.end()) {
      return true;
    }
  }
  return false;
}

}  // namespace zq
