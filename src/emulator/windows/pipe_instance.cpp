#include "emulator/windows/pipe_instance.h"

#include <memory>
#include <vector>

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
  instance->io_->overlapped.hEvent = event;
  return instance;
}

bool PipeInstance::StartListening() {
  if (pending_ || connected_) {
    return true;
  }
  io_->overlapped = OVERLAPPED{};
  io_->overlapped.hEvent = event_;
  ::ResetEvent(event_);
  if (::ConnectNamedPipe(pipe_, &io_->overlapped)) {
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
  const bool givenBack = CancelPending();
  if (connected_) {
    ::DisconnectNamedPipe(pipe_);
  }
  ::CloseHandle(pipe_);
  if (!givenBack) {
    // The system still holds the call: leave it its OVERLAPPED, buffer and event.
    [[maybe_unused]] Io* abandoned = io_.release();
    return;
  }
  ::CloseHandle(event_);
}

bool PipeInstance::CancelPending() {
  if (!pending_) {
    return true;
  }
  ::CancelIoEx(pipe_, &io_->overlapped);
  if (::WaitForSingleObject(event_, 5000) != WAIT_OBJECT_0) {
    return false;
  }
  DWORD n = 0;
  if (!FinishedOverlappedResult(pipe_, &io_->overlapped, &n) &&
      ::GetLastError() == ERROR_IO_INCOMPLETE) {
    return false;
  }
  pending_ = false;
  return true;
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
  const BOOL ok = FinishedOverlappedResult(pipe_, &io_->overlapped, &n);
  const DWORD error = ok ? ERROR_SUCCESS : ::GetLastError();
  if (error == ERROR_IO_INCOMPLETE) {
    return false;  // its outcome is not written yet
  }
  pending_ = false;
  connected_ = ok || error == ERROR_NO_DATA || error == ERROR_PIPE_CONNECTED;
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
    early_.emplace_back(io_->buffer.begin(),
                        io_->buffer.begin() + static_cast<std::ptrdiff_t>(length));
  }
  return false;
}

bool PipeInstance::StartRead() {
  io_->overlapped = OVERLAPPED{};
  io_->overlapped.hEvent = event_;
  ::ResetEvent(event_);
  if (::ReadFile(pipe_, io_->buffer.data(), static_cast<DWORD>(io_->buffer.size()), nullptr,
                 &io_->overlapped) ||
      ::GetLastError() == ERROR_IO_PENDING || ::GetLastError() == ERROR_MORE_DATA) {
    pending_ = true;
    return true;
  }
  return false;
}

bool PipeInstance::TakeRead(std::size_t& length) {
  DWORD n = 0;
  const BOOL ok = FinishedOverlappedResult(pipe_, &io_->overlapped, &n);
  const DWORD error = ok ? ERROR_SUCCESS : ::GetLastError();
  length = n;
  if (error == ERROR_IO_INCOMPLETE) {
    return false;  // still the system's: the instance's closing leaves it its room
  }
  pending_ = false;
  if (ok) {
    return true;
  }
  if (error != ERROR_MORE_DATA) {
    return false;
  }
  // A message longer than a packet and a byte: its rest is dropped, read
  // into the instance's own room (the call may outlive a wait).
  for (;;) {
    io_->overlapped = OVERLAPPED{};
    io_->overlapped.hEvent = event_;
    ::ResetEvent(event_);
    DWORD dropped = 0;
    if (::ReadFile(pipe_, io_->rest.data(), static_cast<DWORD>(io_->rest.size()), nullptr,
                   &io_->overlapped)) {
      return true;
    }
    const DWORD started = ::GetLastError();
    if (started != ERROR_IO_PENDING && started != ERROR_MORE_DATA) {
      return true;  // what was read is served; the pipe's state shows at the next read
    }
    pending_ = true;
    ::WaitForSingleObject(event_, INFINITE);
    const BOOL whole = FinishedOverlappedResult(pipe_, &io_->overlapped, &dropped);
    const DWORD outcome = whole ? ERROR_SUCCESS : ::GetLastError();
    if (outcome == ERROR_IO_INCOMPLETE) {
      return true;  // still the system's: the instance's closing leaves it its room
    }
    pending_ = false;
    if (outcome != ERROR_MORE_DATA) {
      return true;
    }
  }
}

bool PipeInstance::Write(const std::uint8_t* bytes, std::size_t length, HANDLE stop) {
  // The reply and its OVERLAPPED are lent to the system together, apart
  // from the caller's buffer and this stack: a write whose outcome is never
  // written keeps them.
  struct WriteCall {
    OVERLAPPED overlapped{};
    std::vector<std::uint8_t> bytes;
  };
  HANDLE written = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (written == nullptr) {
    return false;
  }
  auto call = std::make_unique<WriteCall>();
  call->bytes.assign(bytes, bytes + length);
  call->overlapped.hEvent = written;
  bool ok = ::WriteFile(pipe_, call->bytes.data(), static_cast<DWORD>(length), nullptr,
                        &call->overlapped) ||
            ::GetLastError() == ERROR_IO_PENDING;
  if (ok) {
    HANDLE handles[2] = {written, stop};
    if (::WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0) {
      ::CancelIoEx(pipe_, &call->overlapped);
      ::WaitForSingleObject(written, INFINITE);
    }
    DWORD n = 0;
    const BOOL finished = FinishedOverlappedResult(pipe_, &call->overlapped, &n);
    if (!finished && ::GetLastError() == ERROR_IO_INCOMPLETE) {
      // Still the system's: the call keeps its bytes, OVERLAPPED and event.
      [[maybe_unused]] WriteCall* abandoned = call.release();
      return false;
    }
    ok = finished && n == length;
  }
  ::CloseHandle(written);
  return ok;
}

}  // namespace zq::emu
