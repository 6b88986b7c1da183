/*
 * Presents the emulator's interface folder as a WinUSB-bound device and finds the double's control
 * exports in whichever winusb.dll the process loaded. WinUsbDoubleSearch lists only that device
 * and matches only the emulator's gadget ID. LoadedWinUsbDouble resolves the controls once and
 * caches the outcome.
 */
#include "support/windows/winusb_double.h"

#include "platform/device_directory.h"
#include "platform/utf8_path.h"
#include "platform/windows/winusb_library.h"

#include <type_traits>

namespace zq::test {

WindowsUsbDevice WinUsbDoubleDevice(const std::filesystem::path& deviceDir,
                                    const std::string& interfaceName) {
  WindowsUsbDevice device;
  device.instanceId = "USB\\VID_1209&PID_0005\\ZQ61DOUBLE";
  device.id = kEmulatorGadgetId;
  device.service = "WinUSB";
  device.description = "ZQ61 (test double)";
  // The single device path is the announcement file inside the interface folder, which the
  // double's WinUsb_Initialize reads for its pipe prefix.
  device.interfacePaths = {Utf8OfPath(deviceDir / interfaceName / kInterfacePipeFile)};
  return device;
}

std::shared_ptr<WinUsbSearch> WinUsbDoubleSearch(const std::filesystem::path& deviceDir) {
  return std::make_shared<WinUsbSearch>(
      [deviceDir] { return std::vector<WindowsUsbDevice>{WinUsbDoubleDevice(deviceDir)}; },
      std::vector<UsbId>{kEmulatorGadgetId});
}

const WinUsbDoubleControls* LoadedWinUsbDouble() {
  // Resolved once per process by static initialization; a null outcome (no library, or any of the
  // five exports missing) is cached as well and never retried.
  static const WinUsbDoubleControls* loaded = []() -> const WinUsbDoubleControls* {
    const WinUsbLibrary* library = WinUsbLibrary::Get();
    if (library == nullptr) {
      return nullptr;
    }
    static WinUsbDoubleControls controls;
    const auto bind = [&](const char* name, auto& function) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
          reinterpret_cast<void*>(::GetProcAddress(library->module, name)));
      return function != nullptr;
    };
    const bool all = bind("ZqWinUsbDoubleSetLayout", controls.setLayout) &&
                     bind("ZqWinUsbDoubleHalt", controls.halt) &&
                     bind("ZqWinUsbDoublePipeTimeout", controls.pipeTimeout) &&
                     bind("ZqWinUsbDoubleResets", controls.resets) &&
                     bind("ZqWinUsbDoubleHold", controls.hold);
    // The && chain stops at the first missing export, leaving later fields null, but null is then
    // returned, so callers see all five functions or none.
    return all ? &controls : nullptr;
  }();
  return loaded;
}

}  // namespace zq::test
