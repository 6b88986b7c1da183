/*
 * Lists present USB devices through SetupAPI, each with its ID, bound service, description and
 * interface device paths. ListWindowsUsbDevices first walks every device of the USB enumerator and
 * keeps those whose instance ID carries VID_ and PID_ values. Along the way it collects the
 * interface GUIDs their registry keys name, plus the USB device class. It then enumerates each
 * GUID's present interfaces into a multimap keyed by upper-case instance ID, and the console
 * driver's interfaces into a second map. Finally each device takes the paths under its own ID and
 * learns whether a console interface belongs to it.
 */
#include "platform/windows/usb_device_list.h"

#include "platform/windows/interface_guids.h"
#include "platform/windows/windows_api.h"
// clang-format off: SetupAPI's header needs windows.h first.
#include <setupapi.h>
// clang-format on

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>

namespace zq {
namespace {

// {A5DCBF10-6530-11D2-901F-00C04FB951ED}: every USB device's interface.
constexpr GUID kUsbDeviceClass = {
    0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};

// {00873FDF-61A8-11D1-AA5E-00C04FB1728B}: the console driver's interface.
constexpr GUID kConsoleClass = {
    0x00873FDF, 0x61A8, 0x11D1, {0xAA, 0x5E, 0x00, 0xC0, 0x4F, 0xB1, 0x72, 0x8B}};

// Large enough for any instance ID, property or device path SetupAPI gives.
constexpr DWORD kTextRoom = 4096;

std::string Upper(std::string text) {
  // Each char goes through unsigned char, because toupper on a negative char value is undefined.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::optional<unsigned> HexAfter(std::string_view upper, std::string_view key) {
  const std::size_t at = upper.find(key);
  // Only the first match of `key` counts, and four characters must follow it. Example:
  // "USB\VID_1209&PID_0005" with "VID_" gives 0x1209.
  if (at == std::string_view::npos || at + key.size() + 4 > upper.size()) {
    return std::nullopt;
  }
  unsigned value = 0;
  for (std::size_t i = at + key.size(); i < at + key.size() + 4; ++i) {
    const char c = upper[i];
    // Only '0'-'9' and 'A'-'F' are digits, so callers pass upper-cased text; any other character
    // gives nullopt.
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) {
      return std::nullopt;
    }
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return value;
}

std::string Property(HDEVINFO set, SP_DEVINFO_DATA& info, DWORD property) {
  std::string text(kTextRoom, '\0');
  DWORD type = 0;
  // One byte of the room is held back, so a terminator remains for strnlen even when the property
  // fills the rest.
  if (!::SetupDiGetDeviceRegistryPropertyA(set, &info, property, &type,
                                           reinterpret_cast<BYTE*>(text.data()), kTextRoom - 1,
                                           nullptr)) {
    // A failure, such as a property the device lacks, gives empty text, and callers treat that as
    // none.
    return {};
  }
  // The string is cut at the first NUL.
  text.resize(strnlen(text.c_str(), kTextRoom - 1));
  return text;
}

std::string InstanceId(HDEVINFO set, SP_DEVINFO_DATA& info) {
  std::string text(kTextRoom, '\0');
  if (!::SetupDiGetDeviceInstanceIdA(set, &info, text.data(), kTextRoom - 1, nullptr)) {
    return {};
  }
  text.resize(strnlen(text.c_str(), kTextRoom - 1));
  return text;
}

// The interface GUIDs a WinUSB INF put in the device's registry key.
std::vector<GUID> RegisteredInterfaceGuids(HDEVINFO set, SP_DEVINFO_DATA& info) {
  std::vector<GUID> guids;
  // If the key will not open, the device contributes no GUIDs.
  HKEY key = ::SetupDiOpenDevRegKey(set, &info, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
  if (key == INVALID_HANDLE_VALUE) {
    return guids;
  }
  // Both value names are read and their GUIDs joined; a name that is missing or not a string type
  // is skipped.
  for (const char* name : {"DeviceInterfaceGUIDs", "DeviceInterfaceGUID"}) {
    // Two zero bytes lie past the kTextRoom bytes offered to the read, which leaves them
    // untouched.
    std::vector<char> value(kTextRoom + 2, '\0');
    DWORD size = kTextRoom;
    DWORD type = 0;
    if (::RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()),
                           &size) != ERROR_SUCCESS ||
        (type != REG_MULTI_SZ && type != REG_SZ)) {
      continue;
    }
    // Parsed over the `size` bytes the registry reported.
    const std::vector<GUID> found = InterfaceGuidsIn(std::string_view(value.data(), size));
    guids.insert(guids.end(), found.begin(), found.end());
  }
  ::RegCloseKey(key);
  return guids;
}

// The present interfaces of `guid`: device path by the upper-case instance
// ID of the device they belong to.
void AddInterfacePaths(const GUID& guid, std::multimap<std::string, std::string>& paths) {
  HDEVINFO set =
      ::SetupDiGetClassDevsA(&guid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  if (set == INVALID_HANDLE_VALUE) {
    return;
  }
  // At most 1024 interfaces per GUID are walked. A failing index other than the end is skipped.
  for (DWORD index = 0; index < 1024; ++index) {
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    if (!::SetupDiEnumDeviceInterfaces(set, nullptr, &guid, index, &data)) {
      if (::GetLastError() == ERROR_NO_MORE_ITEMS) {
        break;
      }
      continue;
    }
    DWORD needed = 0;
    ::SetupDiGetDeviceInterfaceDetailA(set, &data, nullptr, 0, &needed, nullptr);
    const std::size_t header = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath);
    // Same bounds as the size check in the console search.
    if (needed <= header || needed > 65536) {
      continue;
    }
    std::vector<char> record(needed, '\0');
    const DWORD size = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
    std::memcpy(record.data(), &size, sizeof size);
    // Filled by the detail call with the owning device, whose instance ID becomes the path's key.
    SP_DEVINFO_DATA info{};
    info.cbSize = sizeof info;
    if (!::SetupDiGetDeviceInterfaceDetailA(
            set, &data, reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(record.data()), needed,
            nullptr, &info)) {
      continue;
    }
    const char* path = record.data() + header;
    // The key is upper-cased so that device lookups ignore case; the multimap keeps several paths
    // per device.
    paths.emplace(Upper(InstanceId(set, info)), std::string(path, strnlen(path, needed - header)));
  }
  ::SetupDiDestroyDeviceInfoList(set);
}

}  // namespace

std::optional<UsbId> UsbIdInDeviceName(std::string_view name) {
  const std::string upper = Upper(std::string(name));
  const auto vendor = HexAfter(upper, "VID_");
  const auto product = HexAfter(upper, "PID_");
  if (!vendor || !product) {
    return std::nullopt;
  }
  // Four hex digits make at most 0xFFFF, so both values fit uint16_t.
  return UsbId{static_cast<std::uint16_t>(*vendor), static_cast<std::uint16_t>(*product)};
}

bool BoundToWinUsb(const WindowsUsbDevice& device) {
  // Compared after upper-casing, so "WinUSB" and "winusb" both match.
  return Upper(device.service) == "WINUSB";
}

bool HasUsableDriver(const WindowsUsbDevice& device) {
  return BoundToWinUsb(device) || device.consoleDriver;
}

bool IsCompositeParent(const WindowsUsbDevice& device) {
  return Upper(device.service) == "USBCCGP";
}

std::vector<WindowsUsbDevice> ListWindowsUsbDevices() {
  std::vector<WindowsUsbDevice> devices;
  HDEVINFO set = ::SetupDiGetClassDevsA(nullptr, "USB", nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT);
  if (set == INVALID_HANDLE_VALUE) {
    return devices;
  }
  // The USB device interface class is always searched; registered GUIDs are added once each.
  std::vector<GUID> guids{kUsbDeviceClass};
  // At most 4096 devices are walked. A failing index other than the end is skipped.
  for (DWORD index = 0; index < 4096; ++index) {
    SP_DEVINFO_DATA info{};
    info.cbSize = sizeof info;
    if (!::SetupDiEnumDeviceInfo(set, index, &info)) {
      if (::GetLastError() == ERROR_NO_MORE_ITEMS) {
        break;
      }
      continue;
    }
    WindowsUsbDevice device;
    device.instanceId = InstanceId(set, info);
    const auto id = UsbIdInDeviceName(device.instanceId);
    if (!id) {
      continue;  // a hub or host controller
    }
    device.id = *id;
    device.service = Property(set, info, SPDRP_SERVICE);
    device.description = Property(set, info, SPDRP_FRIENDLYNAME);
    // The friendly name is preferred; the device description fills in when it is empty.
    if (device.description.empty()) {
      device.description = Property(set, info, SPDRP_DEVICEDESC);
    }
    for (const GUID& guid : RegisteredInterfaceGuids(set, info)) {
      // GUIDs are compared byte for byte, so a GUID named by several devices is enumerated only
      // once.
      if (std::none_of(guids.begin(), guids.end(),
                       [&](const GUID& g) { return std::memcmp(&g, &guid, sizeof g) == 0; })) {
        guids.push_back(guid);
      }
    }
    devices.push_back(std::move(device));
  }
  ::SetupDiDestroyDeviceInfoList(set);
  // The device set is already destroyed here; each AddInterfacePaths call opens and destroys its
  // own set.
  std::multimap<std::string, std::string> paths;
  for (const GUID& guid : guids) {
    AddInterfacePaths(guid, paths);
  }
  std::multimap<std::string, std::string> consolePaths;
  // Kept in a separate map, so consoleDriver tells only whether the console class has an interface
  // on this very device.
  AddInterfacePaths(kConsoleClass, consolePaths);
  for (WindowsUsbDevice& device : devices) {
    const std::string instance = Upper(device.instanceId);
    // Paths for an equal key come out in the order they were inserted.
    const auto [first, last] = paths.equal_range(instance);
    for (auto it = first; it != last; ++it) {
      device.interfacePaths.push_back(it->second);
    }
    device.consoleDriver = consolePaths.count(instance) > 0;
  }
  return devices;
}

}  // namespace zq
