/*
 * On POSIX the driver-console check is answered by the USB presence check alone.
 */
#include "platform/console_presence.h"
#include "platform/usb/usb_presence.h"

namespace zq {

bool DriverConsolePresent() {
  return UsbConsolePresent();
}

}  // namespace zq
