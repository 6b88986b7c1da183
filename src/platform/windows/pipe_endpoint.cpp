#include "platform/windows/pipe_endpoint.h"

#include "platform/windows/overlapped_result.h"
#include "platform/windows/overlapped_slot.h"
#include "platform/windows/windows_api.h"

#include <algorithm>

#include "platform/cancel_signal.h"

namespace zq {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

struct PipeEndpoint::Slot : OverlappedSlot {};

PipeEndpoint::PipeEndpoint(void* handle, bool writes, std::shared_ptr<PipePair> pair)
    : handle_(handle), writes_(writes), pair_(std::move(pair)), slot_(std::make_unique<Slot>()) {
  slot_->event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  stuck_ = slot_->event == nullptr;
  if (writes_ && pair_) {
    pair_->writer = this;
  }
}

PipeEndpoint::~PipeEndpoint() {
  if (pair_ && pair_->writer == this) {
    pair_->writer = nullptr;
  }
  if (slot_->inFlight && writes_) {
    WaitInFlight(nullptr, kLastWriteLimit);
  }
  if (slot_->inFlight && WaitInFlight(nullptr, std::chrono::milliseconds(0)) != Wait::kDone) {
    CancelInFlight();
  }
  ::CloseHandle(handle_);
  if (stuck_ && slot_->inFlight) {
    // The system still holds the call: leave it its buffer and event.
    [[maybe_unused]] Slot* abandoned = slot_.release();
    return;
  }
  if (slot_->event != nullptr) {
    ::CloseHandle(slot_->event);
  }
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

PipeEndpoint::Wait PipeEndpoint::WaitInFlight(const CancelSignal* cancel,
                                              std::chrono::milliseconds limit) {
  HANDLE handles[2] = {slot_->event, cancel != nullptr ? cancel->Handle() : nullptr};
  const DWORD r =
      ::WaitForMultipleObjects(cancel != nullptr ? 2 : 1, handles, FALSE, Milliseconds(limit));
  if (r == WAIT_OBJECT_0) {
    return Wait::kDone;
  }
  return r == WAIT_OBJECT_0 + 1 ? Wait::kCancelled : Wait::kTimedOut;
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
  slot_->overlapped = OVERLAPPED{};
  slot_->overlapped.hEvent = slot_->event;
  ::ResetEvent(slot_->event);
  slot_->submitted = std::min(size, slot_->buffer.size());
  slot_->submittedAt = Clock::now();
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
    slot_->overlapped = OVERLAPPED{};
    slot_->overlapped.hEvent = slot_->event;
    ::ResetEvent(slot_->event);
    slot_->submitted = slot_->buffer.size();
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

IoResult PipeEndpoint::SettleWrite(const CancelSignal* cancel) {
  if (!slot_->inFlight) {
    return IoResult::kOk;
  }
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(slot_->submittedAt + kWriteLimit - Clock::now());
  const Wait wait = WaitInFlight(cancel, std::max(left, std::chrono::milliseconds(0)));
  if (wait == Wait::kCancelled) {
    return IoResult::kCancelled;
  }
  if (wait == Wait::kTimedOut) {
    CancelInFlight();
    return IoResult::kTimedOut;  // the console never took the packet
  }
  std::size_t moved = 0;
  const IoResult r = Finish(moved);
  if (r == IoResult::kOk && moved == slot_->submitted) {
    return IoResult::kOk;
  }
  return r == IoResult::kGone ? IoResult::kGone : IoResult::kFailed;
}

IoResult PipeEndpoint::TryWrite(std::span<const std::uint8_t> packet, std::size_t& transferred) {
  transferred = 0;
  if (gone_) {
    return IoResult::kGone;
  }
  if (stuck_ || !writes_ || packet.size() > slot_->buffer.size()) {
    return IoResult::kFailed;
  }
  if (slot_->inFlight) {
    if (WaitInFlight(nullptr, std::chrono::milliseconds(0)) != Wait::kDone) {
      if (Clock::now() - slot_->submittedAt > kWriteLimit) {
        CancelInFlight();
        return IoResult::kTimedOut;  // the previous packet was never taken
      }
      return IoResult::kWouldBlock;
    }
    if (const IoResult r = SettleWrite(nullptr); r != IoResult::kOk) {
      return r;  // the previous packet did not go out
    }
  }
  std::copy(packet.begin(), packet.end(), slot_->buffer.begin());
  slot_->overlapped = OVERLAPPED{};
  slot_->overlapped.hEvent = slot_->event;
  ::ResetEvent(slot_->event);
  slot_->submitted = packet.size();
  slot_->submittedAt = Clock::now();
  if (!::WriteFile(handle_, slot_->buffer.data(), static_cast<DWORD>(packet.size()), nullptr,
                   &slot_->overlapped) &&
      ::GetLastError() != ERROR_IO_PENDING) {
    return ErrorResult(::GetLastError());
  }
  slot_->inFlight = true;
  transferred = packet.size();
  return IoResult::kOk;
}

IoResult PipeEndpoint::Write(std::span<const std::uint8_t> packet, std::size_t& transferred,
                             const CancelSignal& cancel) {
  for (;;) {
    const IoResult r = TryWrite(packet, transferred);
    if (r != IoResult::kWouldBlock) {
      return r;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(slot_->submittedAt +
                                                                   kWriteLimit - Clock::now());
    const Wait wait = WaitInFlight(
        &cancel, std::max(left, std::chrono::milliseconds(0)) + std::chrono::milliseconds(1));
    if (wait == Wait::kCancelled) {
      CancelInFlight();
      return IoResult::kCancelled;
    }
  }
}

IoResult PipeEndpoint::TryRead(std::span<std::uint8_t> buffer, std::size_t& transferred) {
  transferred = 0;
  if (gone_) {
    return IoResult::kGone;
  }
  if (stuck_ || writes_) {
    return IoResult::kFailed;
  }
  // A packet written behind that failed: no reply is coming.
  if (PipeEndpoint* writer = pair_ ? pair_->writer : nullptr;
      writer != nullptr && writer->slot_->inFlight &&
      writer->WaitInFlight(nullptr, std::chrono::milliseconds(0)) == Wait::kDone) {
    if (const IoResult w = writer->SettleWrite(nullptr); w != IoResult::kOk) {
      return w;
    }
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
  std::size_t moved = 0;
  const IoResult r = Finish(moved);
  std::copy_n(slot_->buffer.begin(), std::min(moved, buffer.size()), buffer.begin());
  transferred = std::min(moved, buffer.size());
  return r;
}

IoResult PipeEndpoint::Read(std::span<std::uint8_t> buffer, std::size_t& transferred,
                            const CancelSignal& cancel) {
  if (const IoResult r = TryRead(buffer, transferred); r != IoResult::kWouldBlock) {
    return r;
  }
  // The console cannot answer a packet it has not taken.
  if (PipeEndpoint* writer = pair_ ? pair_->writer : nullptr; writer != nullptr) {
    if (const IoResult w = writer->SettleWrite(&cancel); w != IoResult::kOk) {
      return w;
    }
  }
  if (const IoResult r = StartRead(buffer.size()); r != IoResult::kOk) {
    return r;
  }
  if (WaitInFlight(&cancel, kNoLimit) != Wait::kDone) {
    CancelInFlight();
    return IoResult::kCancelled;
  }
  std::size_t moved = 0;
  const IoResult r = Finish(moved);
  std::copy_n(slot_->buffer.begin(), std::min(moved, buffer.size()), buffer.begin());
  transferred = std::min(moved, buffer.size());
  return r;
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
  const auto until = Clock::now() + kResyncLimit;
  while (!stuck_ && !gone_ && Clock::now() < until) {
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
