// The order the programs search USB in: the console driver's interface
// first, then a console bound to WinUSB (the test double of winusb.dll,
// carrying the packets to the in-process console), both with no setting.
#include "platform/windows/usb_search_order.h"

#include <gtest/gtest.h>

#include "platform/device_directory.h"
#include "platform/search_transport.h"
#include "platform/windows/scripted_enumeration.h"
#include "platform/windows/test_pipe.h"
#include "support/emulated_console.h"
#include "support/windows/winusb_double.h"

namespace zq {
namespace {

using test::ScriptedInterface;

std::string Replaced(std::string text, const std::string& mark, const std::string& with) {
  for (std::size_t at; (at = text.find(mark)) != std::string::npos;) {
    text.replace(at, mark.size(), with);
  }
  return text;
}

TEST(UsbSearchOrderTest, TheDriversInterfaceIsAskedBeforeWinUsb) {
  ASSERT_NE(test::LoadedWinUsbDouble(), nullptr)
      << "winusb.dll is not the test double beside this program (WINEDLLOVERRIDES=winusb=n)";
  test::EmulatedConsole console;
  const WindowsUsbDevice bound = test::WinUsbDoubleDevice(console.DeviceDir());
  // <D>: a console of the driver whose PIPE00 opens; <A>: one that does not
  // open; <W>: the console bound to WinUSB.
  const std::string driver = test::UniquePipePrefix();
  const std::string refused =
      "\\\\?\\usb#vid_1209&pid_0005#5&1#{00873fdf-61a8-11d1-aa5e-00c04fb1728b}";
  const std::string viaDriver = "Attempting to open <D>\ncompleteDeviceName = (<D>\\PIPE00)\n";
  const std::string viaWinUsb =
      "Attempting to open <W>\nInterface 0: PIPE00 is endpoint 0x81, PIPE02 is endpoint 0x03\n"
      "completeDeviceName = (<W>\\PIPE00)\n";
  struct Case {
    const char* what;
    std::vector<ScriptedInterface> driverInterfaces;
    bool winUsbListed;
    std::string lines;  // up to "Opened successfully."
  };
  const Case cases[] = {
      {"both: the driver's", {{.path = "<D>", .opens = true}}, true, viaDriver},
      {"the driver's alone", {{.path = "<D>", .opens = true}}, false, viaDriver},
      {"WinUSB alone", {}, true, viaWinUsb},
      {"the driver's does not open: WinUSB",
       {{.path = refused, .opens = false}},
       true,
       "Attempting to open <A>\nFAILED to open <A>\n" + viaWinUsb},
      {"neither", {}, false, "Failed to GetUsbDeviceFileName\n"},
  };
  for (const Case& c : cases) {
    test::TestPipe pipe(driver + "\\PIPE00");
    ASSERT_TRUE(pipe.Valid());
    std::vector<ScriptedInterface> script = c.driverInterfaces;
    for (ScriptedInterface& i : script) {
      i.path = Replaced(*i.path, "<D>", driver);
    }
    std::vector<std::string> probed;
    std::string lines;
    SearchTransport transport(
        UsbSearchesInOrder(
            [&] { return std::make_unique<test::ScriptedEnumeration>(script, probed); },
            [&] { return c.winUsbListed ? std::vector{bound} : std::vector<WindowsUsbDevice>{}; }),
        [&](const std::string& line) { lines += line; });
    const bool opened = transport.OpenPipe(kConsoleToHostPipe) != nullptr;
    EXPECT_EQ(opened, c.lines.find("Failed") == std::string::npos) << c.what;
    const std::string expected =
        Replaced(Replaced(Replaced(c.lines, "<D>", driver), "<A>", refused), "<W>",
                 bound.interfacePaths.front()) +
        (opened ? "Opened successfully.\n" : "");
    EXPECT_EQ(lines, expected) << c.what;
  }
}

}  // namespace
}  // namespace zq
