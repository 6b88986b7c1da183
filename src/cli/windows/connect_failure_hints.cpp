#include "cli/connect_failure_hints.h"

#include <ostream>
#include <sstream>
#include <string>

#include "cli/windows/usb_report.h"
#include "platform/usb/usb_ids.h"
#include "platform/windows/usb_device_list.h"

namespace zq::cli {

// A console that Windows lists without a driver this program can open
// (the console's own driver does not install on 64-bit Windows 10 and 11):
// the steps that bind WinUSB to it.
void ExplainConnectFailure(const ConsoleTransport& /*transport*/, std::ostream& err) {
  std::istringstream lines(MissingDriverHints(ListWindowsUsbDevices(), ConsoleUsbIds()));
  for (std::string line; std::getline(lines, line);) {
    err << "zq61-cli: " << line << "\n";
  }
  err.flush();
}

}  // namespace zq::cli
