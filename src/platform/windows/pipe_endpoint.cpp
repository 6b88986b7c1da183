#include "platform/windows/pipe_endpoint.h"

#include "platform/windows/overlapped_result.h"
#include "platform/windows/overlapped_slot.h"
#include "platform/windows/windows_api.h"

#include <algorithm>

#include "platform/cancel_signal.h"

namespace zq {

PipeEndpoint::PipeEndpoint(void* handle, bool writes, std::shared_ptr<PipePair> pair)
    : OverlappedEndpoint(writes), handle_(handle), pair_(std::move(pair)) {
  if (writes_ && pair_) {
    pair_->writer = this;
  }
}

PipeEndpoint::~PipeEndpoint() {
  if (pair_ && pair_->writer == this) {
    pair_->writer = nullptr;
  }
  SettleBeforeClosing();
  ::CloseHandle(handle_);
}

OverlappedEndpoint* PipeEndpoint::Writer() const {
  return pair_ ? pair_->writer : nullptr;
}

IoResult PipeEndpoint::ErrorResult(unsigned long error) {
  switch (error) {
    case ERROR_BROKEN_PIPE:
    case ERROR_PIPE_NOT_CONNECTED:
    case ERROR_NO_DATA:  // the other end is closing the pipe
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEV_NOT_EXIST:
      gone_ = true;
      return IoResult::kGone;
    case ERROR_OPERATION_ABORTED:
      return IoResult::kCancelled;
    default:
      return IoResult::kFailed;
  }
}

void PipeEndpoint::CancelInFlight() {
  ::CancelIoEx(handle_, &slot_->overlapped);
  if (::WaitForSingleObject(slot_->event, Milliseconds(kReapLimit)) != WAIT_OBJECT_0) {
    stuck_ = true;  // never given back: the slot is the system's from now on
    return;
  }
  DWORD moved = 0;
  if (!FinishedOverlappedResult(handle_, &slot_->overlapped, &moved) &&
      ::GetLastError() == ERROR_IO_INCOMPLETE) {
    stuck_ = true;  // its outcome was never written: the system may still write it
    return;
  }
  slot_->inFlight = false;
}

IoResult PipeEndpoint::Finish(std::size_t& moved) {
  DWORD n = 0;
  const BOOL ok = FinishedOverlappedResult(handle_, &slot_->overlapped, &n);
  const DWORD error = ok ? ERROR_SUCCESS : ::GetLastError();
  moved = ok ? n : 0;
  if (error == ERROR_IO_INCOMPLETE) {
    stuck_ = true;  // the call is still the system's: its slot stays with it
    return IoResult::kFailed;
  }
  slot_->inFlight = false;
  if (ok) {
    return IoResult::kOk;
  }
  if (error == ERROR_MORE_DATA) {
    DropRestOfMessage();  // a reply longer than a packet
    return IoResult::kFailed;
  }
  return ErrorResult(error);
}

IoResult PipeEndpoint::StartRead(std::size_t size) {
  PrepareCall(std::min(size, slot_->buffer.size()));
  if (::ReadFile(handle_, slot_->buffer.data(), static_cast<DWORD>(slot_->submitted), nullptr,
                 &slot_->overlapped) ||
      ::GetLastError() == ERROR_IO_PENDING) {
    slot_->inFlight = true;
    return IoResult::kOk;
  }
  const DWORD error = ::GetLastError();
  if (error == ERROR_MORE_DATA) {
    DropRestOfMessage();
    return IoResult::kFailed;
  }
  return ErrorResult(error);
}

void PipeEndpoint::DropRestOfMessage() {
  // The rest is read into the slot, which outlives a read the system keeps.
  for (int i = 0; i < 64 && !stuck_; ++i) {
    PrepareCall(slot_->buffer.size());
    if (!::ReadFile(handle_, slot_->buffer.data(), static_cast<DWORD>(slot_->buffer.size()),
                    nullptr, &slot_->overlapped) &&
        ::GetLastError() != ERROR_IO_PENDING && ::GetLastError() != ERROR_MORE_DATA) {
      return;
    }
    slot_->inFlight = true;
    if (WaitInFlight(nullptr, kQuiet) != Wait::kDone) {
      CancelInFlight();
      return;
    }
    DWORD n = 0;
    const BOOL ok = FinishedOverlappedResult(handle_, &slot_->overlapped, &n);
    const DWORD error = ok ? ERROR_SUCCESS : ::GetLastError();
    if (error == ERROR_IO_INCOMPLETE) {
      stuck_ = true;
      return;
    }
    slot_->inFlight = false;
    if (error != ERROR_MORE_DATA) {
      return;  // the message's last part
    }
  }
}

long PipeEndpoint::Queued(bool* broken) {
  DWORD available = 0;
  if (::PeekNamedPipe(handle_, nullptr, 0, nullptr, &available, nullptr)) {
    return static_cast<long>(std::min<DWORD>(available, 0x7fffffff));
  }
  // Under Wine a pipe whose console has not yet taken the connection can
  // peek as broken: only a read or write says for sure.
  if (broken != nullptr) {
    const DWORD error = ::GetLastError();
    *broken = error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED;
  }
  return -1;
}

IoResult PipeEndpoint::StartWrite(std::span<const std::uint8_t> packet) {
  PrepareCall(packet.size());
  if (!::WriteFile(handle_, slot_->buffer.data(), static_cast<DWORD>(packet.size()), nullptr,
                   &slot_->overlapped) &&
      ::GetLastError() != ERROR_IO_PENDING) {
    return ErrorResult(::GetLastError());
  }
  slot_->inFlight = true;
  return IoResult::kOk;
}

IoResult PipeEndpoint::TryRead(std::span<std::uint8_t> buffer, std::size_t& transferred) {
  transferred = 0;
  if (const IoResult r = ReadyToRead(); r != IoResult::kOk) {
    return r;
  }
  if (Queued() <= 0) {
    // Nothing queued, or a pipe that cannot say: the blocking read waits
    // for it, or finds it broken.
    return IoResult::kWouldBlock;
  }
  if (const IoResult r = StartRead(buffer.size()); r != IoResult::kOk) {
    return r;
  }
  WaitInFlight(nullptr, kNoLimit);  // a queued message completes the read at once
  return FinishRead(buffer, transferred);
}

bool PipeEndpoint::PeerGone() {
  bool broken = false;
  return gone_ || (Queued(&broken) < 0 && broken);
}

void PipeEndpoint::Resync() {
  if (stuck_ || gone_) {
    return;
  }
  if (writes_) {
    SettleWrite(nullptr);
    return;
  }
  const auto until = std::chrono::steady_clock::now() + kResyncLimit;
  while (!stuck_ && !gone_ && std::chrono::steady_clock::now() < until) {
    const long queued = Queued();
    if (queued == 0) {
      return;
    }
    // A queued message is read at once; on a driver's pipe a read that
    // brings nothing for kQuiet means the pipe is quiet.
    if (StartRead(slot_->buffer.size()) != IoResult::kOk) {
      continue;  // a message longer than a packet, dropped whole
    }
    if (WaitInFlight(nullptr, queued > 0 ? kReapLimit : kQuiet) != Wait::kDone) {
      CancelInFlight();
      return;
    }
    std::size_t dropped = 0;
    Finish(dropped);
  }
}

}  // namespace zq
