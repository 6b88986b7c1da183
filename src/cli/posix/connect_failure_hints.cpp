/*
 * Adds advice to standard error after a connection failed. It covers listed devices this user may
 * not open, devices held elsewhere, and each unlisted device that adopting its ID would make
 * usable. It does nothing when the transport has no USB side.
 */
#include "cli/connect_failure_hints.h"

#include <ostream>
#include <string>

#include "cli/posix/usb_report.h"
#include "operations/console_hints.h"
#include "platform/usb/usb_listing.h"
#include "platform/usb/usb_transport.h"

namespace zq::cli {

void ExplainConnectFailure(const ConsoleTransport& transport, std::ostream& err) {
  if (!transport.usb) {
    return;
  }
  if (!transport.usb->Denied().empty()) {
    err << UsbPermissionHint(transport.usb->Denied());
  }
  if (!transport.usb->Busy().empty()) {
    err << "zq61-cli: " << HeldConsolesHint(transport.usb->Busy());
  }
  // Each device that could be the console if its ID were adopted.
  std::string error;
  // The listing's error is not printed here, so the adoption hints come only from the devices the
  // listing returns.
  for (const UsbCandidate& device : ListUsbCandidates(ConsoleUsbIds(), error)) {
    if (!device.listed) {
      err << "zq61-cli: " << AdoptionHint(device);
    }
  }
  err.flush();
}

}  // namespace zq::cli
