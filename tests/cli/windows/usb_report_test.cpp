// `zq61-cli usb` on Windows: the consoles' drivers, and the way to WinUSB
// for one that has none this program can use.
#include "cli/windows/usb_report.h"

#include <gtest/gtest.h>

namespace zq::cli {
namespace {

WindowsUsbDevice Device(UsbId id, std::string service, bool consoleDriver = false) {
  WindowsUsbDevice device;
  device.instanceId = "USB\\VID_" + FormatUsbId(id).replace(4, 1, "&PID_") + "\\1";
  device.id = id;
  device.service = std::move(service);
  device.description = "ZQ61";
  device.consoleDriver = consoleDriver;
  return device;
}

TEST(WindowsUsbReportTest, EachConsoleIsListedWithItsDriverAndTheWayToWinUsb) {
  const UsbId adopted{0x0b05, 0x1234};
  const std::vector<WindowsUsbDevice> devices{
      Device(kEmulatorGadgetId, "WinUSB"), Device(adopted, ""),  // no driver at all
      Device({0x046d, 0xc077}, "HidUsb"),                        // a mouse: no console's ID
      Device(adopted, "zq61drv", true),                          // the console's own driver
      Device(kEmulatorGadgetId, "usbser"),                       // a driver zq61 cannot use
  };
  const std::string report = WindowsUsbReport(devices, {kEmulatorGadgetId, adopted});
  EXPECT_EQ(report,
            "ID         DRIVER        USABLE  DEVICE\n"
            "1209:0005  WinUSB        yes     USB\\VID_1209&PID_0005\\1  ZQ61\n"
            "0b05:1234  (none)        no      USB\\VID_0b05&PID_1234\\1  ZQ61\n"
            "0b05:1234  zq61drv       yes     USB\\VID_0b05&PID_1234\\1  ZQ61\n"
            "1209:0005  usbser        no      USB\\VID_1209&PID_0005\\1  ZQ61\n"
            "usb 0b05:1234 (ZQ61) is a console without a driver zq61 can use: bind WinUSB to it "
            "with Zadig (Options > List All Devices, choose the device whose USB ID is 0B05 1234, "
            "WinUSB, Install Driver) or with zq61-winusb.inf, as docs\\windows.md says\n"
            "usb 1209:0005 (ZQ61) is a console without a driver zq61 can use: bind WinUSB to it "
            "with Zadig (Options > List All Devices, choose the device whose USB ID is 1209 0005, "
            "WinUSB, Install Driver) or with zq61-winusb.inf, as docs\\windows.md says\n");
  EXPECT_EQ(WindowsUsbReport({devices[2]}, {kEmulatorGadgetId}),
            "no USB device has a console ID\n");
  EXPECT_EQ(MissingDriverHints({devices[0], devices[3]}, {kEmulatorGadgetId, adopted}), "");

  // A composite console: its parent needs nothing, its function without a
  // driver gets the line.
  const WindowsUsbDevice parent = Device(kEmulatorGadgetId, "usbccgp");
  WindowsUsbDevice function = Device(kEmulatorGadgetId, "");
  function.instanceId = "USB\\VID_1209&PID_0005&MI_00\\2";
  const std::vector<UsbId> ids{kEmulatorGadgetId};
  EXPECT_EQ(MissingDriverHints({parent}, ids), "");
  EXPECT_NE(MissingDriverHints({function}, ids), "");
  EXPECT_EQ(MissingDriverHints({parent, function}, ids), MissingDriverHints({function}, ids));
}

}  // namespace
}  // namespace zq::cli
