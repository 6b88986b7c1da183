/*
 * Checks the text that UsbCandidateTable and UsbPermissionHint produce, using candidates that
 * differ only in ID, listing and access. The tests look for fragments rather than whole tables.
 * Those fragments are column values, the advice to set ZQ61_USB_IDS or adopt an unlisted ID, and
 * the udev advice shown only when a listed device cannot be opened for lack of permission.
 */
#include "cli/posix/usb_report.h"

#include <gtest/gtest.h>

namespace zq::cli {
namespace {

// Bus 1, address 4 and port 1-1.2 are the same for every candidate, so rows differ only in the
// fields passed in.
UsbCandidate Candidate(UsbId id, bool listed, UsbCandidate::Access access, std::string detail) {
  UsbCandidate c;
  c.bus = 1;
  c.address = 4;
  c.port = "1-1.2";
  c.id = id;
  c.product = "ZQ61";
  c.listed = listed;
  c.access = access;
  c.detail = std::move(detail);
  return c;
}

TEST(UsbReportTest, RowsSayWhetherEachDeviceIsListedAndOpens) {
  const auto table =
      UsbCandidateTable({Candidate({0x1209, 5}, true, UsbCandidate::Access::kOpens, ""),
                         Candidate({0x1234, 0xabcd}, false, UsbCandidate::Access::kBusy,
                                   "busy: another program holds it")});
  // Bus 1 is printed zero-padded to three digits, and product ID 5 is printed as 0005.
  EXPECT_NE(table.find("001  1-1.2     1209:0005  yes        ZQ61"), std::string::npos) << table;
  EXPECT_NE(table.find("  yes\n"), std::string::npos) << table;
  EXPECT_NE(table.find("1234:abcd  candidate"), std::string::npos) << table;
  EXPECT_NE(table.find("no: busy: another program holds it\n"), std::string::npos) << table;
  EXPECT_NE(table.find("ZQ61_USB_IDS=vvvv:pppp"), std::string::npos) << table;
  EXPECT_NE(table.find("zq61-cli usb --adopt"), std::string::npos) << table;
  // No candidate here has kNoPermission, so the udev advice must be absent.
  EXPECT_EQ(table.find("udevadm"), std::string::npos) << table;  // nobody lacks permission
}

TEST(UsbReportTest, AListedDeviceWithoutPermissionGetsTheUdevAdvice) {
  const auto table = UsbCandidateTable(
      {Candidate({0x1209, 5}, true, UsbCandidate::Access::kNoPermission, "no permission")});
  EXPECT_NE(table.find("no: no permission"), std::string::npos) << table;
  EXPECT_NE(table.find("70-zq61.rules"), std::string::npos) << table;
  // The single candidate is listed, so the advice for unlisted IDs must not appear.
  EXPECT_EQ(table.find("ZQ61_USB_IDS"), std::string::npos) << table;
  // An empty list still yields text, which says no USB device was found.
  EXPECT_NE(UsbCandidateTable({}).find("no USB device"), std::string::npos);
}

TEST(UsbReportTest, ThePermissionHintNamesTheDevicesAndWhatToDo) {
  const auto one = UsbPermissionHint({"usb 1-1 (1209:0005)"});
  EXPECT_EQ(one.rfind("zq61-cli: usb 1-1 (1209:0005) is a console this user may not open: ", 0), 0u)
      << one;
  EXPECT_NE(one.find("/etc/udev/rules.d/"), std::string::npos);
  EXPECT_NE(one.find("udevadm control --reload"), std::string::npos);
  const auto two = UsbPermissionHint({"usb 1-1 (1209:0005)", "usb 2-3 (1209:0005)"});
  // With two devices the names are joined by a comma and the verb becomes plural.
  EXPECT_NE(two.find("usb 1-1 (1209:0005), usb 2-3 (1209:0005) are consoles"), std::string::npos);
}

}  // namespace
}  // namespace zq::cli
