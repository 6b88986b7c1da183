#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/usb_id.h"

namespace zq {

// A present USB device (or a function of a composite one) as Windows knows
// it, from SetupAPI.
struct WindowsUsbDevice {
  std::string instanceId;   // "USB\VID_1209&PID_0005\5&1A2B..."
  UsbId id;                 // from the instance ID
  std::string service;      // the bound driver's service ("WinUSB"); empty: none
  std::string description;  // the friendly name or the device's description
  // Device paths of its interfaces: those of the USB device interface class
  // and of the interface GUIDs its driver's INF registered
  // (DeviceInterfaceGUIDs in the device's registry key).
  std::vector<std::string> interfacePaths;
  // The console driver's own interface is registered for it.
  bool consoleDriver = false;
};

// The vendor and product ID in a device instance ID or a device path
// ("...VID_1209&PID_0005..." in either case); nullopt when it has none.
std::optional<UsbId> UsbIdInDeviceName(std::string_view name);

// Whether the device is bound to WinUSB.
bool BoundToWinUsb(const WindowsUsbDevice& device);
// Whether this program can open it: bound to WinUSB or to the console's driver.
bool HasUsableDriver(const WindowsUsbDevice& device);
// Whether it is a composite device's parent (Windows' generic parent driver,
// usbccgp): its functions are devices of their own, with their own drivers,
// and WinUSB is bound to a function, never to the parent.
bool IsCompositeParent(const WindowsUsbDevice& device);

// Every present device of the USB enumerator that has an ID, in SetupAPI's
// order.
std::vector<WindowsUsbDevice> ListWindowsUsbDevices();

}  // namespace zq
