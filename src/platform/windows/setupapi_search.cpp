/*
 * Finds the console through the driver's device interface class with SetupAPI.
 * SystemInterfaceEnumeration opens the set of present interfaces and wraps it in
 * SystemEnumeration. That object owns the set and keeps the last enumerated interface in data_, so
 * DevicePath reads whatever the latest successful Enumerate found. SetupApiSearch::FindDevice
 * walks indexes from 0, turns each found interface into a path and probes it. It returns a
 * PipeDevice for the first path that opens, and every PipeDevice it makes shares one PipePairs.
 * DriverConsolePresent runs the same search without printing and then asks the WinUSB listing.
 */
#include "platform/windows/setupapi_search.h"

#include "platform/windows/windows_api.h"
// clang-format off: SetupAPI's header needs windows.h first.
#include <setupapi.h>
// clang-format on

#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/console_presence.h"
#include "platform/windows/pipe_device.h"
#include "platform/windows/winusb_search.h"

namespace zq {
namespace {

// {00873FDF-61A8-11D1-AA5E-00C04FB1728B}
constexpr GUID kConsoleClass = {
    0x00873FDF, 0x61A8, 0x11D1, {0xAA, 0x5E, 0x00, 0xC0, 0x4F, 0xB1, 0x72, 0x8B}};

class SystemEnumeration final : public InterfaceEnumeration {
 public:
  explicit SystemEnumeration(HDEVINFO set) : set_(set) {}
  // Owns the set it is given; copying is deleted so that the set is destroyed exactly once.
  ~SystemEnumeration() override { ::SetupDiDestroyDeviceInfoList(set_); }
  SystemEnumeration(const SystemEnumeration&) = delete;
  SystemEnumeration& operator=(const SystemEnumeration&) = delete;

  Step Enumerate(unsigned index) override {
    // The record sizes are those of this build's structures (the 32-bit
    // driver's 28 and 5 would be refused by a 64-bit SetupAPI).
    data_ = SP_DEVICE_INTERFACE_DATA{};
    data_.cbSize = sizeof data_;
    // On success data_ names the interface that DevicePath asks about, so Enumerate must come
    // before DevicePath.
    if (::SetupDiEnumDeviceInterfaces(set_, nullptr, &kConsoleClass, index, &data_)) {
      return Step::kFound;
    }
    // GetLastError is read right after the failing call. Only ERROR_NO_MORE_ITEMS ends the walk;
    // any other failure lets FindDevice move on to the next index.
    return ::GetLastError() == ERROR_NO_MORE_ITEMS ? Step::kNoMoreItems : Step::kFailed;
  }

  std::optional<std::string> DevicePath() override {
    // This first call passes no buffer and only reports the size in `needed`; its failure is
    // expected and ignored.
    DWORD needed = 0;
    ::SetupDiGetDeviceInterfaceDetailA(set_, &data_, nullptr, 0, &needed, nullptr);
    const std::size_t header = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath);
    // A size no larger than the header leaves no room for path characters. Sizes above 65536 are
    // refused, which keeps the buffer bounded.
    if (needed <= header || needed > 65536) {
      return std::nullopt;
    }
    // The record is the size field and the path's characters; SetupAPI
    // takes it by pointer.
    std::vector<char> record(needed, '\0');
    // cbSize takes the fixed structure's size, while `needed` is passed separately as the buffer's
    // length.
    const DWORD size = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
    std::memcpy(record.data(), &size, sizeof size);
    if (!::SetupDiGetDeviceInterfaceDetailA(
            set_, &data_, reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(record.data()),
            needed, nullptr, nullptr)) {
      return std::nullopt;
    }
    const char* path = record.data() + header;
    // strnlen stops at the terminator or at the buffer's end, so a path with no terminator is
    // still cut at needed - header characters.
    return std::string(path, strnlen(path, needed - header));
  }

  bool Probe(const std::string& devicePath) override { return ProbeOpen(devicePath, 0); }

 private:
  HDEVINFO set_;
  SP_DEVICE_INTERFACE_DATA data_{};
};

}  // namespace

std::unique_ptr<InterfaceEnumeration> SystemInterfaceEnumeration() {
  HDEVINFO set = ::SetupDiGetClassDevsA(&kConsoleClass, nullptr, nullptr,
                                        DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  if (set == INVALID_HANDLE_VALUE) {
    return nullptr;
  }
  return std::make_unique<SystemEnumeration>(set);
}

SetupApiSearch::SetupApiSearch(Enumeration enumeration)
    : enumeration_(std::move(enumeration)), pairs_(std::make_shared<PipePairs>()) {}

std::unique_ptr<FoundDevice> SetupApiSearch::FindDevice(const DiagnosticLines& lines) {
  // An empty std::function and a null enumeration both end the search at once, with nothing
  // printed.
  auto interfaces = enumeration_ ? enumeration_() : nullptr;
  if (!interfaces) {
    return nullptr;
  }
  for (unsigned index = 0; index < kIndexLimit; ++index) {
    const InterfaceEnumeration::Step step = interfaces->Enumerate(index);
    if (step == InterfaceEnumeration::Step::kNoMoreItems) {
      break;
    }
    if (step == InterfaceEnumeration::Step::kFailed) {
      // A failed index is skipped, not fatal, because later indexes can still be found.
      continue;
    }
    const std::optional<std::string> path = interfaces->DevicePath();
    if (!path) {
      continue;
    }
    lines.Print("Attempting to open " + *path + "\n");
    // The first path that opens wins and later interfaces are not examined. The device gets the
    // path and the shared pairs_.
    if (interfaces->Probe(*path)) {
      return std::make_unique<PipeDevice>(*path, pairs_);
    }
    lines.Print("FAILED to open " + *path + "\n");
  }
  return nullptr;
}

bool DriverConsolePresent() {
  // The default search uses the system enumeration, and the no-op sink keeps the Attempting and
  // FAILED lines from being printed.
  SetupApiSearch search;
  const DiagnosticLines silent([](const std::string&) {});
  // The device found is discarded at once. || asks the WinUSB listing only when no driver
  // interface opened.
  return search.FindDevice(silent) != nullptr || WinUsbConsoleListed();
}

}  // namespace zq
