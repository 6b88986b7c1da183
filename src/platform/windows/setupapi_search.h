#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/device_search.h"

namespace zq {

class PipePairs;

// The console driver's device interface class.
inline constexpr const char* kConsoleInterfaceClass = "{00873FDF-61A8-11D1-AA5E-00C04FB1728B}";

// The set of present interfaces of the console's class
// (SetupDiGetClassDevsA with DIGCF_PRESENT | DIGCF_DEVICEINTERFACE), and
// what the search asks of it: the steps that call the system, behind an
// interface so that a test can script them. Destroying it destroys the set.
class InterfaceEnumeration {
 public:
  enum class Step { kFound, kNoMoreItems, kFailed };
  virtual ~InterfaceEnumeration() = default;

  // SetupDiEnumDeviceInterfaces at `index`: kNoMoreItems when it fails with
  // ERROR_NO_MORE_ITEMS, kFailed for any other failure.
  virtual Step Enumerate(unsigned index) = 0;
  // The device path of the interface enumerated last, from
  // SetupDiGetDeviceInterfaceDetailA; nullopt when the detail is refused.
  virtual std::optional<std::string> DevicePath() = 0;
  // CreateFileA of the device path for reading and writing, shared, no
  // flags; whether it opened (the handle is closed at once).
  virtual bool Probe(const std::string& devicePath) = 0;
};

// The system's enumeration; nullptr when SetupAPI gives no set.
std::unique_ptr<InterfaceEnumeration> SystemInterfaceEnumeration();

// Finds the console through its driver's device interfaces: for index 0,
// 1, 2, ... the interface's device path is printed ("Attempting to open
// <path>") and opened; the first that opens is the device, one that does
// not gets "FAILED to open <path>". An interface whose detail is refused,
// or whose enumeration fails otherwise, is skipped; ERROR_NO_MORE_ITEMS
// ends the search.
class SetupApiSearch final : public DeviceSearch {
 public:
  using Enumeration = std::function<std::unique_ptr<InterfaceEnumeration>()>;

  explicit SetupApiSearch(Enumeration enumeration = SystemInterfaceEnumeration);

  std::unique_ptr<FoundDevice> FindDevice(const DiagnosticLines& lines) override;

  // An enumeration that never says ERROR_NO_MORE_ITEMS is given up after
  // this many indexes.
  static constexpr unsigned kIndexLimit = 1024;

 private:
  Enumeration enumeration_;
  std::shared_ptr<PipePairs> pairs_;
};

}  // namespace zq
