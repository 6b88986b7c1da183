/*
 * Tests the hint text shown when no console is found. NoConsoleHints gives one line for each USB
 * candidate that needs something done: a listed candidate that opens gives none, an unlisted one
 * gets the adopt command, one without permission gets the sudo form, and a busy one is told to
 * close the other program. HeldConsolesHint joins the names of held consoles into one line.
 */
#include "operations/console_hints.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// Every candidate shares the port "1-1.2" and the product "Handheld", so the lines differ only in
// id, listing and access.
UsbCandidate Device(UsbId id, bool listed, UsbCandidate::Access access) {
  UsbCandidate device;
  device.port = "1-1.2";
  device.id = id;
  device.product = "Handheld";
  device.listed = listed;
  device.access = access;
  return device;
}

TEST(ConsoleHints, OneLinePerDeviceThatNeedsSomethingDone) {
  using Access = UsbCandidate::Access;
  EXPECT_EQ(NoConsoleHints({Device({0x1209, 5}, true, Access::kOpens)}), "");
  // Ids are printed as four lowercase hex digits each, so product 5 appears as 0005.
  EXPECT_EQ(NoConsoleHints({Device({0x1234, 0xabcd}, false, Access::kOpens),
                            Device({0x1209, 5}, true, Access::kNoPermission),
                            Device({0x1209, 5}, true, Access::kBusy)}),
            "usb 1-1.2 (1234:abcd, Handheld) could be the ZQ61: `zq61-cli usb --adopt 1234:abcd` "
            "makes it the console\n"
            "usb 1-1.2 (1209:0005, Handheld) is a console this user may not open: `sudo zq61-cli "
            "usb --adopt 1209:0005` installs the udev rule that lets you\n"
            "usb 1-1.2 (1209:0005, Handheld) is a console another program holds: close that "
            "program\n");
}

// No names give an empty string, one name takes "is a console", and two or more are joined with ",
// " and take "are consoles".
TEST(ConsoleHints, ConsolesAnotherProgramHoldsAreNamedInOneLine) {
  const struct {
    std::vector<std::string> names;
    std::string line;
  } cases[] = {
      {{}, ""},
      {{"usb 1-1 (1209:0005)"},
       "usb 1-1 (1209:0005) is a console another program holds: close that program\n"},
      {{"usb 1-1 (1209:0005)", "usb 2-3 (1209:0005)"},
       "usb 1-1 (1209:0005), usb 2-3 (1209:0005) are consoles another program holds: close that "
       "program\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HeldConsolesHint(c.names), c.line);
  }
}

}  // namespace
}  // namespace zq
