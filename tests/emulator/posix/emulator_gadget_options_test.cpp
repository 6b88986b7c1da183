// The options of the emulator as a USB device, which only Linux offers.
#include <gtest/gtest.h>

#include "emulator/emulator_options.h"

namespace zq::emu {
namespace {

TEST(EmulatorOptionsTest, TheGadgetOptionIsOfferedAndNeedsAFolder) {
  std::string error;
  // --usb-gadget without a folder is refused with a reason, and the usage text names the option.
  EXPECT_FALSE(ParseEmulatorOptions({"--card", "/c", "--usb-gadget"}, error));
  EXPECT_FALSE(error.empty());
  EXPECT_NE(EmulatorUsage().find("--usb-gadget"), std::string::npos);
}

TEST(EmulatorOptionsTest, GadgetFolderAndFaultsAreRead) {
  std::string error;
  // --fault may be repeated, and each one is added in order. The command may be decimal, 149 being
  // 0x95, and a short fault's last field, 100, becomes its length.
  const auto o = ParseEmulatorOptions({"--card", "/c", "--usb-gadget", "/run/ffs", "--fault",
                                       "no-reply:0x20:0", "--fault", "short:149:2:100"},
                                      error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->usbGadget, "/run/ffs");
  ASSERT_EQ(o->console.faults.size(), 2u);
  EXPECT_EQ(o->console.faults[0].kind, Fault::Kind::kNoReply);
  EXPECT_EQ(o->console.faults[1].command, 0x95);
  EXPECT_EQ(o->console.faults[1].reply, 2);
  EXPECT_EQ(o->console.faults[1].length, 100u);
}

}  // namespace
}  // namespace zq::emu
