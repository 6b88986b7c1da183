#include "platform/windows/pipe_device.h"

#include "platform/windows/windows_api.h"

#include "platform/device_directory.h"

namespace zq {
namespace {

// A named pipe's instances may all be taken for a moment (an emulator
// creating the next one): wait this long for one once.
constexpr DWORD kBusyWait = 2000;

HANDLE OpenShared(const std::string& path, DWORD flags, DWORD busyWait) {
  HANDLE handle =
      ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_PIPE_BUSY && busyWait > 0 &&
      ::WaitNamedPipeA(path.c_str(), busyWait)) {
    handle =
        ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, flags, nullptr);
  }
  return handle;
}

}  // namespace

std::shared_ptr<PipePair> PipePairs::ForReadPipe(const std::string& device) {
  auto pair = std::make_shared<PipePair>();
  device_ = device;
  pair_ = pair;
  return pair;
}

std::shared_ptr<PipePair> PipePairs::ForWritePipe(const std::string& device) {
  if (auto pair = pair_.lock(); pair && device_ == device) {
    return pair;
  }
  return ForReadPipe(device);
}

std::unique_ptr<Endpoint> PipeDevice::OpenPipe(std::string_view pipeName, int& error) {
  const bool writes = pipeName == kHostToConsolePipe;
  if (!writes && pipeName != kConsoleToHostPipe) {
    error = ERROR_FILE_NOT_FOUND;
    return nullptr;
  }
  const std::string path = PipePath(pipeName);
  HANDLE handle = OpenShared(path, FILE_FLAG_OVERLAPPED, kBusyWait);
  if (handle == INVALID_HANDLE_VALUE) {
    error = static_cast<int>(::GetLastError());
    return nullptr;
  }
  // A named pipe keeps the emulator's packets apart only when read by
  // message; a driver's pipe refuses the call and needs none.
  DWORD mode = PIPE_READMODE_MESSAGE;
  ::SetNamedPipeHandleState(handle, &mode, nullptr, nullptr);
  return std::make_unique<PipeEndpoint>(
      handle, writes, writes ? pairs_->ForWritePipe(path_) : pairs_->ForReadPipe(path_));
}

bool ProbeOpen(const std::string& path, unsigned busyWait) {
  HANDLE handle = OpenShared(path, 0, busyWait);
  if (handle == INVALID_HANDLE_VALUE) {
    return false;
  }
  ::CloseHandle(handle);
  return true;
}

}  // namespace zq
