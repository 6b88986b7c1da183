/*
 * Opens a console bound to WinUSB and releases it. Open creates an overlapped handle on the device
 * path, initializes WinUSB on it and reads setting 0's endpoints. ChooseConsolePipes then picks
 * the console's pipes, and each failure after initialization releases both handles through one
 * cleanup. On success Open reselects the alternate setting and sets the OUT pipe's write time-out.
 * It then hands both handles to the object, whose destructor frees them.
 */
#include "platform/windows/winusb_device.h"

#include <vector>

#include "platform/windows/winusb_library.h"
#include "platform/windows/winusb_pipe_choice.h"

namespace zq {
namespace {

// More pipes than any interface has: a bound on what a device reports.
constexpr UCHAR kMaxPipes = 32;

}  // namespace

std::shared_ptr<WinUsbConsoleDevice> WinUsbConsoleDevice::Open(const WinUsbLibrary& library,
                                                               const std::string& path,
                                                               std::string& pipesLine,
                                                               unsigned long& error) {
  // FILE_FLAG_OVERLAPPED is set because WinUSB works only on overlapped handles.
  HANDLE file =
      ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = ::GetLastError();
    return nullptr;
  }
  WINUSB_INTERFACE_HANDLE interface = nullptr;
  if (!library.Initialize(file, &interface)) {
    error = ::GetLastError();
    ::CloseHandle(file);
    return nullptr;
  }
  // Once Initialize has succeeded, every failure must free the interface before closing the file;
  // fail does both in that order and records the code.
  const auto fail = [&](unsigned long code) {
    error = code;
    library.Free(interface);
    ::CloseHandle(file);
    return nullptr;
  };
  USB_INTERFACE_DESCRIPTOR setting{};
  if (!library.QueryInterfaceSettings(interface, 0, &setting)) {
    return fail(::GetLastError());
  }
  std::vector<WinUsbPipeInfo> pipes;
  // Endpoints are queried up to bNumEndpoints, capped at kMaxPipes, so an inflated descriptor
  // cannot make the loop run on.
  for (UCHAR i = 0; i < setting.bNumEndpoints && i < kMaxPipes; ++i) {
    WINUSB_PIPE_INFORMATION info{};
    if (!library.QueryPipe(interface, 0, i, &info)) {
      return fail(::GetLastError());
    }
    // Each pipe records whether it is bulk, its address and its maximum packet size.
    pipes.push_back({info.PipeType == UsbdPipeTypeBulk, info.PipeId, info.MaximumPacketSize});
  }
  const std::optional<ConsolePipes> chosen = ChooseConsolePipes(setting.bInterfaceNumber, pipes);
  if (!chosen) {
    return fail(ERROR_NOT_SUPPORTED);
  }
  pipesLine = DescribeWinUsbPipes(*chosen);
  // Selecting the setting again is the console's sign of a new host
  // session: a reply it had queued for an earlier one is dropped.
  library.SetCurrentAlternateSetting(interface, setting.bAlternateSetting);
  // The time-out applies only to the OUT pipe, so a write the console does not take ends after
  // kWriteTimeoutMs (5000 ms) instead of waiting without end.
  ULONG timeout = kWriteTimeoutMs;
  library.SetPipePolicy(interface, chosen->outAddress, PIPE_TRANSFER_TIMEOUT, sizeof timeout,
                        &timeout);
  // The constructor is private, so make_shared cannot reach it and new is wrapped directly.
  return std::shared_ptr<WinUsbConsoleDevice>(
      new WinUsbConsoleDevice(library, path, file, interface, *chosen));
}

WinUsbConsoleDevice::~WinUsbConsoleDevice() {
  // The WinUSB handle is freed before the file it was made from is closed.
  library_.Free(interface_);
  ::CloseHandle(file_);
}

}  // namespace zq
