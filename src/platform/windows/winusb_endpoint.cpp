#include "platform/windows/winusb_endpoint.h"

#include <algorithm>

#include "platform/cancel_signal.h"
#include "platform/windows/overlapped_slot.h"
#include "platform/windows/winusb_device.h"
#include "platform/windows/winusb_library.h"

namespace zq {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

struct WinUsbEndpoint::Slot : OverlappedSlot {};

WinUsbEndpoint::WinUsbEndpoint(std::shared_ptr<WinUsbConsoleDevice> device, std::uint8_t pipeId)
    : device_(std::move(device)), pipeId_(pipeId), slot_(std::make_unique<Slot>()) {
  slot_->event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  stuck_ = slot_->event == nullptr;
  if (!IsIn()) {
    device_->SetWriter(this);
  }
}

WinUsbEndpoint::~WinUsbEndpoint() {
  if (device_->Writer() == this) {
    device_->SetWriter(nullptr);
  }
  if (slot_->inFlight && !IsIn()) {
    WaitInFlight(nullptr, kLastWriteLimit);
  }
  if (slot_->inFlight && WaitInFlight(nullptr, std::chrono::milliseconds(0)) != Wait::kDone) {
    CancelInFlight();
  }
  if (slot_->inFlight) {
    // The system still holds the call: leave it its buffer and event.
    [[maybe_unused]] Slot* abandoned = slot_.release();
    return;
  }
  if (slot_->event != nullptr) {
    ::CloseHandle(slot_->event);
  }
}

IoResult WinUsbEndpoint::ErrorResult(unsigned long error) {
  switch (error) {
    case ERROR_GEN_FAILURE:
      // The console halted the pipe: this packet failed, the next may move.
      device_->Library().ResetPipe(device_->Interface(), pipeId_);
      return IoResult::kFailed;
    case ERROR_SEM_TIMEOUT:
      return IoResult::kTimedOut;
    case ERROR_OPERATION_ABORTED:
      return IoResult::kCancelled;
    case ERROR_BAD_COMMAND:  // what WinUSB says once its device has left
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_HANDLE:
      gone_ = true;
      return IoResult::kGone;
    default:
      return IoResult::kFailed;
  }
}

IoResult WinUsbEndpoint::Submit(std::span<const std::uint8_t> packet) {
  const WinUsbLibrary& library = device_->Library();
  slot_->overlapped = OVERLAPPED{};
  slot_->overlapped.hEvent = slot_->event;
  ::ResetEvent(slot_->event);
  slot_->length = 0;
  if (IsIn()) {
    slot_->submitted = slot_->buffer.size();
  } else {
    std::copy(packet.begin(), packet.end(), slot_->buffer.begin());
    slot_->submitted = packet.size();
  }
  slot_->submittedAt = Clock::now();
  const auto size = static_cast<ULONG>(slot_->submitted);
  const BOOL started = IsIn()
                           ? library.ReadPipe(device_->Interface(), pipeId_, slot_->buffer.data(),
                                              size, &slot_->length, &slot_->overlapped)
                           : library.WritePipe(device_->Interface(), pipeId_, slot_->buffer.data(),
                                               size, &slot_->length, &slot_->overlapped);
  if (started || ::GetLastError() == ERROR_IO_PENDING) {
    slot_->inFlight = true;
    return IoResult::kOk;
  }
  return ErrorResult(::GetLastError());
}

WinUsbEndpoint::Wait WinUsbEndpoint::WaitInFlight(const CancelSignal* cancel,
                                                  std::chrono::milliseconds limit) {
  HANDLE handles[2] = {slot_->event, cancel != nullptr ? cancel->Handle() : nullptr};
  const DWORD r =
      ::WaitForMultipleObjects(cancel != nullptr ? 2 : 1, handles, FALSE, Milliseconds(limit));
  if (r == WAIT_OBJECT_0) {
    return Wait::kDone;
  }
  return r == WAIT_OBJECT_0 + 1 ? Wait::kCancelled : Wait::kTimedOut;
}

IoResult WinUsbEndpoint::Finish(std::size_t& moved) {
  moved = 0;
  // Under Wine the event can be seen before the call's outcome is written
  // (the thread that made the call writes it when it next waits).
  DWORD n = 0;
  BOOL ok = FALSE;
  DWORD error = ERROR_IO_INCOMPLETE;
  for (int i = 0; i < 1000 && error == ERROR_IO_INCOMPLETE; ++i) {
    ok =
        device_->Library().GetOverlappedResult(device_->Interface(), &slot_->overlapped, &n, FALSE);
    error = ok ? ERROR_SUCCESS : ::GetLastError();
    if (error == ERROR_IO_INCOMPLETE) {
      ::SleepEx(1, TRUE);
    }
  }
  if (error == ERROR_IO_INCOMPLETE) {
    stuck_ = true;  // still the system's: its slot stays with it
    return IoResult::kFailed;
  }
  slot_->inFlight = false;
  if (!ok) {
    return ErrorResult(error);
  }
  moved = std::min<std::size_t>(n, slot_->submitted);
  return IoResult::kOk;
}

void WinUsbEndpoint::CancelInFlight() {
  device_->Library().AbortPipe(device_->Interface(), pipeId_);
  if (WaitInFlight(nullptr, kReapLimit) != Wait::kDone) {
    stuck_ = true;  // never given back: the slot is the system's from now on
    return;
  }
  // Even a read that ended before the abort took effect is thrown away: it
  // answered an exchange the caller has given up.
  std::size_t ignored = 0;
  Finish(ignored);
}

IoResult WinUsbEndpoint::SettleWrite(const CancelSignal* cancel) {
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
  return r == IoResult::kGone || r == IoResult::kTimedOut ? r : IoResult::kFailed;
}

IoResult WinUsbEndpoint::TryWrite(std::span<const std::uint8_t> packet, std::size_t& transferred) {
  transferred = 0;
  if (gone_) {
    return IoResult::kGone;
  }
  if (stuck_ || IsIn() || packet.size() > slot_->buffer.size()) {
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
  if (const IoResult r = Submit(packet); r != IoResult::kOk) {
    return r;
  }
  transferred = packet.size();
  return IoResult::kOk;
}

IoResult WinUsbEndpoint::Write(std::span<const std::uint8_t> packet, std::size_t& transferred,
                               const CancelSignal& cancel) {
  for (;;) {
    const IoResult r = TryWrite(packet, transferred);
    if (r != IoResult::kWouldBlock) {
      return r;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(slot_->submittedAt +
                                                                   kWriteLimit - Clock::now());
    if (WaitInFlight(&cancel, std::max(left, std::chrono::milliseconds(0)) +
                                  std::chrono::milliseconds(1)) == Wait::kCancelled) {
      CancelInFlight();
      return IoResult::kCancelled;
    }
  }
}

IoResult WinUsbEndpoint::TryRead(std::span<std::uint8_t> buffer, std::size_t& transferred) {
  transferred = 0;
  if (gone_) {
    return IoResult::kGone;
  }
  if (stuck_ || !IsIn()) {
    return IoResult::kFailed;
  }
  // A packet written behind that failed: no reply is coming.
  if (WinUsbEndpoint* writer = device_->Writer();
      writer != nullptr && writer->slot_->inFlight &&
      writer->WaitInFlight(nullptr, std::chrono::milliseconds(0)) == Wait::kDone) {
    if (const IoResult w = writer->SettleWrite(nullptr); w != IoResult::kOk) {
      return w;
    }
  }
  // Only a read this endpoint's waiting thread started can have finished.
  if (!slot_->inFlight || WaitInFlight(nullptr, std::chrono::milliseconds(0)) != Wait::kDone) {
    return IoResult::kWouldBlock;
  }
  std::size_t moved = 0;
  const IoResult r = Finish(moved);
  transferred = std::min(moved, buffer.size());
  std::copy_n(slot_->buffer.begin(), transferred, buffer.begin());
  return r;
}

IoResult WinUsbEndpoint::Read(std::span<std::uint8_t> buffer, std::size_t& transferred,
                              const CancelSignal& cancel) {
  if (const IoResult r = TryRead(buffer, transferred); r != IoResult::kWouldBlock) {
    return r;
  }
  // The console cannot answer a packet it has not taken.
  if (WinUsbEndpoint* writer = device_->Writer(); writer != nullptr) {
    if (const IoResult w = writer->SettleWrite(&cancel); w != IoResult::kOk) {
      return w;
    }
  }
  if (!slot_->inFlight) {
    if (const IoResult r = Submit({}); r != IoResult::kOk) {
      return r;
    }
  }
  if (WaitInFlight(&cancel, kNoLimit) != Wait::kDone) {
    CancelInFlight();
    return IoResult::kCancelled;
  }
  std::size_t moved = 0;
  const IoResult r = Finish(moved);
  transferred = std::min(moved, buffer.size());
  std::copy_n(slot_->buffer.begin(), transferred, buffer.begin());
  return r == IoResult::kCancelled ? IoResult::kFailed : r;
}

void WinUsbEndpoint::Resync() {
  if (stuck_ || gone_) {
    return;
  }
  const WinUsbLibrary& library = device_->Library();
  if (!IsIn()) {
    if (const IoResult r = SettleWrite(nullptr); r != IoResult::kOk && !gone_ && !stuck_) {
      library.ResetPipe(device_->Interface(), pipeId_);
    }
    return;
  }
  if (slot_->inFlight) {
    CancelInFlight();
  }
  library.ResetPipe(device_->Interface(), pipeId_);
  // Whatever the console still sends of an abandoned reply is read and
  // dropped; a read that brings nothing for kQuiet means the pipe is quiet.
  const auto until = Clock::now() + kResyncLimit;
  while (!stuck_ && !gone_ && Clock::now() < until) {
    if (Submit({}) != IoResult::kOk) {
      return;
    }
    if (WaitInFlight(nullptr, kQuiet) != Wait::kDone) {
      CancelInFlight();
      return;
    }
    std::size_t dropped = 0;
    Finish(dropped);
  }
}

}  // namespace zq
