// The programs' transport finds the emulator in the device directory of the
// environment when no USB console is there.
#include "platform/transport_choice.h"

#include <gtest/gtest.h>

#include <string>

#include "link/link_session.h"
#include "support/emulated_console.h"
#include "support/environment.h"

namespace zq {
namespace {

// With the device directory set to the emulator's folder, both choices that include the directory
// must connect, and a USB search object is made only for the combined choice.
TEST(SearchTransportTest, WithoutAUsbConsoleTheProgramsFindTheEmulatorInTheDirectory) {
  test::EmulatedConsole console;
  test::SetEnvironment("ZQ61_DEVICE_DIR", console.DeviceDir().c_str());
  for (const auto choice : {TransportChoice::kUsbThenDirectory, TransportChoice::kDirectory}) {
    std::string lines;
    auto made = MakeConsoleTransport(choice, [&](const std::string& line) { lines += line; });
    EXPECT_EQ(made.usb != nullptr, choice == TransportChoice::kUsbThenDirectory);
    LinkSession link(made.transport);
    EXPECT_EQ(link.Connect(), status::kOk);
    // The diagnostic line must name the emulator's console0 folder, which shows the directory
    // search is what found it.
    EXPECT_NE(lines.find("completeDeviceName = (" + (console.DeviceDir() / "console0").string()),
              std::string::npos)
        << lines;
  }
  // kUsb ignores the directory, so with no USB console the link fails to open its port even though
  // the emulator can be reached.
  LinkSession usbOnly(
      MakeConsoleTransport(TransportChoice::kUsb, [](const std::string&) {}).transport);
  EXPECT_EQ(usbOnly.Connect(), status::kOpenPortFailed);
  test::SetEnvironment("ZQ61_DEVICE_DIR", nullptr);
}

}  // namespace
}  // namespace zq
