#pragma once

#include <memory>
#include <vector>

#include "platform/device_search.h"
#include "platform/windows/setupapi_search.h"
#include "platform/windows/winusb_search.h"

namespace zq {

// The searches for a console on USB, in the order the programs ask them:
// the console driver's own device interface first, then a console bound to
// WinUSB (the driver does not install on 64-bit Windows 10 and 11). Both
// are always asked, so either driver serves with no setting. The system's
// SetupAPI by default; a test gives each its devices.
std::vector<std::shared_ptr<DeviceSearch>> UsbSearchesInOrder(
    SetupApiSearch::Enumeration driverInterfaces = SystemInterfaceEnumeration,
    WinUsbSearch::Listing winUsbDevices = ListWindowsUsbDevices);

}  // namespace zq
