#include "platform/windows/winusb_endpoint.h"

#include <algorithm>

#include "platform/cancel_signal.h"
#include "platform/windows/overlapped_slot.h"
#include "platform/windows/winusb_device.h"
#include "platform/windows/winusb_library.h"

namespace zq {

WinUsbEndpoint::WinUsbEndpoint(std::shared_ptr<WinUsbConsoleDevice> device, std::uint8_t pipeId)
    : OverlappedEndpoint((pipeId & 0x80) == 0), device_(std::move(device)), pipeId_(pipeId) {
  if (!IsIn()) {
    device_->SetWriter(this);
  }
}

WinUsbEndpoint::~WinUsbEndpoint() {
  if (device_->Writer() == this) {
    device_->SetWriter(nullptr);
  }
  SettleBeforeClosing();
}

OverlappedEndpoint* WinUsbEndpoint::Writer() const {
  return device_->Writer();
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

IoResult WinUsbEndpoint::StartWrite(std::span<const std::uint8_t> packet) {
  PrepareCall(packet.size());
  return Submit();
}

// A short IN transfer is a short read: every read asks for a whole packet.
IoResult WinUsbEndpoint::StartRead(std::size_t) {
  PrepareCall(slot_->buffer.size());
  return Submit();
}

IoResult WinUsbEndpoint::Submit() {
  const WinUsbLibrary& library = device_->Library();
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

IoResult WinUsbEndpoint::TryRead(std::span<std::uint8_t> buffer, std::size_t& transferred) {
  transferred = 0;
  if (const IoResult r = ReadyToRead(); r != IoResult::kOk) {
    return r;
  }
  // Only a read this endpoint's waiting thread started can have finished.
  if (!slot_->inFlight || WaitInFlight(nullptr, std::chrono::milliseconds(0)) != Wait::kDone) {
    return IoResult::kWouldBlock;
  }
  return FinishRead(buffer, transferred);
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
  const auto until = std::chrono::steady_clock::now() + kResyncLimit;
  while (!stuck_ && !gone_ && std::chrono::steady_clock::now() < until) {
    if (StartRead(slot_->buffer.size()) != IoResult::kOk) {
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
