#include "emulator/windows/pipe_instance.h"

#include "platform/windows/overlapped_result.h"

namespace zq::emu {
namespace {

// Room for a block of packets written back to back (the host writes a
// block's data without waiting for replies), and for a listing's replies.
constexpr DWORD kPipeBuffer = 64 * 1024;

}  // namespace

std::unique_ptr<PipeInstance> PipeInstance::Make(const std::string& name, bool first,
                                                 DWORD& error) {
  HANDLE pipe = ::CreateNamedPipeA(
      name.c_str(),
      PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0),
      PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
      PIPE_UNLIMITED_INSTANCES, kPipeBuffer, kPipeBuffer, 0, nullptr);
  if (pipe == INVALID_HANDLE_VALUE) {
    error = ::GetLastError();
    return nullptr;
  }
  HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (event == nullptr) {
    error = ::GetLastError();
    ::CloseHandle(pipe);
    return nullptr;
  }
  std::unique_ptr<PipeInstance> instance(new PipeInstance(pipe, event));
  instance->overlapped_.hEvent = event;
  return instance;
}

bool PipeInstance::StartListening() {
  if (pending_ || connected_) {
    return true;
  }
  overlapped_ = OVERLAPPED{};
  overlapped_.hEvent = event_;
  ::ResetEvent(event_);
  if (::ConnectNamedPipe(pipe_, &overlapped_)) {
    connected_ = true;
    return true;
  }
  switch (::GetLastError()) {
    case ERROR_IO_PENDING:
      pending_ = true;
      return true;
    case ERROR_PIPE_CONNECTED:  // a host came between the creation and the call
    case ERROR_NO_DATA:         // ... and has closed again: a probe
      connected_ = true;
      return true;
    default:
      return false;
  }
}

PipeInstance::~PipeInstance() {
  CancelPending();
  if (connected_) {
    ::DisconnectNamedPipe(pipe_);
  }
  ::CloseHandle(pipe_);
  ::CloseHandle(event_);
}

void PipeInstance::CancelPending() {
  if (pending_) {
    ::CancelIoEx(pipe_, &overlapped_);
    DWORD n = 0;
    if (::WaitForSingleObject(event_, 5000) == WAIT_OBJECT_0) {
      FinishedOverlappedResult(pipe_, &overlapped_, &n);
    }
    pending_ = false;
  }
}

bool PipeInstance::Finished() const {
  return !pending_ || ::WaitForSingleObject(event_, 0) == WAIT_OBJECT_0;
}

bool PipeInstance::Connected() {
  if (connected_) {
    return true;
  }
  if (!pending_ || ::WaitForSingleObject(event_, 0) != WAIT_OBJECT_0) {
    return false;
  }
  DWORD n = 0;
  pending_ = false;
  connected_ = FinishedOverlappedResult(pipe_, &overlapped_, &n) ||
               ::GetLastError() == ERROR_NO_DATA || ::GetLastError() == ERROR_PIPE_CONNECTED;
  return connected_;
}

bool PipeInstance::PeerClosed() const {
  DWORD available = 0;
  if (::PeekNamedPipe(pipe_, nullptr, 0, nullptr, &available, nullptr)) {
    return false;
  }
  const DWORD error = ::GetLastError();
  return error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED || error == ERROR_NO_DATA;
}

bool PipeInstance::ClosedAfterItsPackets() {
  // A host sends a few packets before it waits for a reply: a bound keeps
  // a host that writes without end from holding the console here.
  for (int i = 0; i < 64; ++i) {
    DWORD available = 0;
    if (!::PeekNamedPipe(pipe_, nullptr, 0, nullptr, &available, nullptr)) {
      return PeerClosed();
    }
    if (available == 0) {
      return false;
    }
    std::size_t length = 0;
    if (!StartRead() || ::WaitForSingleObject(event_, 1000) != WAIT_OBJECT_0 || !TakeRead(length)) {
      return true;
    }
    early_.emplace_back(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(length));
  }
  return false;
}

bool PipeInstance::StartRead() {
  overlapped_ = OVERLAPPED{};
  overlapped_.hEvent = event_;
  ::ResetEvent(event_);
  if (::ReadFile(pipe_, buffer_.data(), static_cast<DWORD>(buffer_.size()), nullptr,
                 &overlapped_) ||
      ::GetLastError() == ERROR_IO_PENDING || ::GetLastError() == ERROR_MORE_DATA) {
    pending_ = true;
    return true;
  }
  return false;
}

bool PipeInstance::TakeRead(std::size_t& length) {
  DWORD n = 0;
  const BOOL ok = FinishedOverlappedResult(pipe_, &overlapped_, &n);
  const DWORD error = ok ? ERROR_SUCCESS : ::GetLastError();
  pending_ = false;
  length = n;
  if (ok) {
    return true;
  }
  if (error != ERROR_MORE_DATA) {
    return false;
  }
  // A message longer than a packet and a byte: its rest is dropped.
  std::array<std::uint8_t, 256> rest{};
  for (;;) {
    OVERLAPPED drop{};
    drop.hEvent = event_;
    ::ResetEvent(event_);
    DWORD dropped = 0;
    if (::ReadFile(pipe_, rest.data(), static_cast<DWORD>(rest.size()), nullptr, &drop)) {
      return true;
    }
    const DWORD started = ::GetLastError();
    if (started != ERROR_IO_PENDING && started != ERROR_MORE_DATA) {
      return true;  // what was read is served; the pipe's state shows at the next read
    }
    ::WaitForSingleObject(event_, INFINITE);
    if (FinishedOverlappedResult(pipe_, &drop, &dropped) || ::GetLastError() != ERROR_MORE_DATA) {
      return true;
    }
  }
}

bool PipeInstance::Write(const std::uint8_t* bytes, std::size_t length, HANDLE stop) {
  HANDLE written = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (written == nullptr) {
    return false;
  }
  OVERLAPPED overlapped{};
  overlapped.hEvent = written;
  bool ok = ::WriteFile(pipe_, bytes, static_cast<DWORD>(length), nullptr, &overlapped) ||
            ::GetLastError() == ERROR_IO_PENDING;
  if (ok) {
    HANDLE handles[2] = {written, stop};
    if (::WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0) {
      ::CancelIoEx(pipe_, &overlapped);
      ::WaitForSingleObject(written, INFINITE);
    }
    DWORD n = 0;
    ok = FinishedOverlappedResult(pipe_, &overlapped, &n) && n == length;
  }
  ::CloseHandle(written);
  return ok;
}

}  // namespace zq::emu
