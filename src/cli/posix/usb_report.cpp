/*
 * Formats the USB listing as a fixed-width table followed by advice, and builds the permission
 * hint shown after a failed connection. Adoption advice appears only when an unlisted candidate is
 * present. The project rule's advice appears only when a listed device could not be opened for
 * lack of permission, and the permission hint reuses that same advice.
 */
#include "cli/posix/usb_report.h"
#include "texts/translate.h"

#include <cstdio>

namespace zq::cli {
namespace {

constexpr const char* kRuleAdvice =
    Msg("copy res/udev/70-zq61.rules (installed: /usr/lib/udev/rules.d/70-zq61.rules) into\n"
        "/etc/udev/rules.d/, run `sudo udevadm control --reload` and plug the console in again");

// A device that opens shows "yes", with its detail in parentheses when there is one. Every other
// access value becomes "no: " followed by the detail.
std::string Opens(const UsbCandidate& c) {
  switch (c.access) {
    case UsbCandidate::Access::kOpens:
      return c.detail.empty() ? "yes" : "yes (" + c.detail + ")";
    case UsbCandidate::Access::kNoPermission:
    case UsbCandidate::Access::kBusy:
    case UsbCandidate::Access::kFailed:
      break;
  }
  return "no: " + c.detail;
}

}  // namespace

std::string UsbCandidateTable(const std::vector<UsbCandidate>& candidates) {
  if (candidates.empty()) {
    return "no USB device that could be a console (a listed ID, or a vendor-specific interface\n"
           "with a bulk IN and a bulk OUT endpoint)\n";
  }
  std::string text = "BUS  PORT      ID         LISTED     PRODUCT                         OPENS\n";
  bool unlisted = false;
  bool denied = false;
  for (const UsbCandidate& c : candidates) {
    // The fixed columns fit in 160 bytes. snprintf cuts off a longer port or product instead of
    // writing past the row.
    char row[160];
    // The bus is zero-padded to three digits, so bus 1 prints as "001". Port, listed and product
    // are left-aligned and padded to widths 8, 9 and 30. The word "candidate" fills its column
    // exactly.
    std::snprintf(row, sizeof row, "%03u  %-8s  %s  %-9s  %-30s  ", unsigned{c.bus}, c.port.c_str(),
                  FormatUsbId(c.id).c_str(), c.listed ? "yes" : "candidate",
                  c.product.empty() ? "-" : c.product.c_str());
    text += row + Opens(c) + "\n";
    unlisted = unlisted || !c.listed;
    // Only listed devices denied by permission call for the udev-rule advice. Candidates get the
    // adoption advice instead.
    denied = denied || (c.listed && c.access == UsbCandidate::Access::kNoPermission);
  }
  if (unlisted) {
    text +=
        "\nA candidate is never written to until its ID is adopted: `zq61-cli usb --adopt\n"
        "vvvv:pppp` (as root it installs its udev rule too); ZQ61_USB_IDS=vvvv:pppp[,...]\n"
        "names it for one run.\n";
  }
  if (denied) {
    text += std::string("\nTo open a listed device without root, ") + kRuleAdvice + ".\n";
  }
  return text;
}

std::string UsbPermissionHint(const std::vector<std::string>& devices) {
  std::string names;
  for (const std::string& name : devices) {
    names += (names.empty() ? "" : ", ") + name;
  }
  // The pattern is singular for one device and plural otherwise. %1 receives the comma-joined
  // device names and %2 the translated rule advice.
  const char* pattern =
      devices.size() == 1
          ? Tr("%1 is a console this user may not open: %2 (`zq61-cli usb` lists the devices).")
          : Tr("%1 are consoles this user may not open: %2 (`zq61-cli usb` lists the devices).");
  return "zq61-cli: " + Fill(pattern, {names, Tr(kRuleAdvice)}) + "\n";
}

}  // namespace zq::cli
