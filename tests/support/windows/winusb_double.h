#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/windows/usb_device_list.h"
#include "platform/windows/winusb_search.h"
#include "support/windows/winusb_double/winusb_double.h"

namespace zq::test {

// The device the test double of winusb.dll serves for the console of
// `deviceDir` (its interface "console0"), as SetupAPI would list a console
// bound to WinUSB: the emulator's gadget ID, the service "WinUSB", and as
// its one device path the interface's announcement file.
WindowsUsbDevice WinUsbDoubleDevice(const std::filesystem::path& deviceDir,
                                    const std::string& interfaceName = "console0");

// A WinUSB search whose listing is that device alone.
std::shared_ptr<WinUsbSearch> WinUsbDoubleSearch(const std::filesystem::path& deviceDir);

// The double's controls; null when winusb.dll is not the double (the test
// then cannot run: Wine's own library is loaded).
struct WinUsbDoubleControls {
  WinUsbDoubleSetLayout setLayout = nullptr;
  WinUsbDoubleHalt halt = nullptr;
  WinUsbDoublePipeTimeout pipeTimeout = nullptr;
  WinUsbDoubleResets resets = nullptr;
  WinUsbDoubleHold hold = nullptr;
};
const WinUsbDoubleControls* LoadedWinUsbDouble();

}  // namespace zq::test
