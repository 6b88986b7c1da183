// The Windows build of the emulator offers only what it can do there.
#include <gtest/gtest.h>

#include "emulator/emulator_options.h"

namespace zq::emu {
namespace {

TEST(EmulatorUsageTest, NoUsbDeviceIsOfferedOnWindows) {
  const std::string usage = EmulatorUsage();
  for (const char* absent : {"--usb-gadget", "FunctionFS", "stall", "XDG_RUNTIME_DIR"}) {
    EXPECT_EQ(usage.find(absent), std::string::npos) << absent;
  }
  EXPECT_NE(usage.find("%LOCALAPPDATA%\\ZQ61\\devices"), std::string::npos);
  std::string error;
  EXPECT_FALSE(ParseEmulatorOptions({"--card", "c:\\card", "--usb-gadget", "x"}, error));
  EXPECT_EQ(error, "unknown option: --usb-gadget");
}

}  // namespace
}  // namespace zq::emu
