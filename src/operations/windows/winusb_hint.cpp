/*
 * Builds the translated line that tells how to bind WinUSB to a console with no usable driver,
 * naming the device by `label` and by its USB ID in the form a driver chooser lists it, and ends
 * the line with a newline so several hints can be joined.
 */
#include "operations/winusb_hint.h"

#include <algorithm>
#include <cctype>

#include "texts/translate.h"

namespace zq {

std::string WinUsbBindingHint(const std::string& label, UsbId id) {
  // As Zadig shows it: "1209 0005".
  std::string vidPid = FormatUsbId(id);
  // Each colon becomes a space and each letter is upper-cased, so "abcd:ef01" becomes "ABCD EF01";
  // digits and spaces pass through unchanged.
  std::transform(vidPid.begin(), vidPid.end(), vidPid.begin(), [](unsigned char c) {
    return c == ':' ? ' ' : static_cast<char>(std::toupper(c));
  });
  return Fill(Tr("%s is a console without a driver zq61 can use: bind WinUSB to it with Zadig "
                 "(Options > List All Devices, choose the device whose USB ID is %s, WinUSB, "
                 "Install Driver) or with zq61-winusb.inf, as docs\\windows.md says"),
              {label, vidPid}) +
         "\n";
}

}  // namespace zq
