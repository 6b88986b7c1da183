/*
 * Implements the shared overlapped-call engine for a console pipe. Each endpoint owns one heap
 * slot holding a single call, and a write returns once it has been submitted. That write is
 * settled later by the next TryWrite, by the paired read pipe through Writer(), or by
 * SettleBeforeClosing. Subclasses supply how calls start, finish and cancel, while this code
 * decides when to wait, cancel or give up, measuring write deadlines from the slot's submittedAt.
 * Once stuck_ is set, TryWrite and ReadyToRead refuse, and the destructor abandons a slot whose
 * call is still in flight.
 */
#include "platform/windows/overlapped_endpoint.h"

#include <algorithm>

#include "platform/cancel_signal.h"
#include "platform/windows/overlapped_slot.h"
#include "platform/windows/windows_api.h"

namespace zq {
namespace {

using Clock = std::chrono::steady_clock;

// Rounded up, so a deadline 0.4 ms away still waits 1 ms rather than a zero-length poll; once the
// deadline has passed the result is clamped at zero.
std::chrono::milliseconds LeftOf(Clock::time_point until) {
  return std::max(std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()),
                  std::chrono::milliseconds(0));
}

}  // namespace

OverlappedEndpoint::OverlappedEndpoint(bool writes)
    : slot_(std::make_unique<OverlappedSlot>()), writes_(writes) {
  // If CreateEventW fails, stuck_ makes TryWrite and ReadyToRead return kFailed rather than wait
  // on a null handle.
  slot_->event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  stuck_ = slot_->event == nullptr;
}

OverlappedEndpoint::~OverlappedEndpoint() {
  // Releasing rather than deleting keeps the OVERLAPPED, buffer and event alive for the system;
  // the event handle is not closed either.
  if (slot_->inFlight) {
    // The system still holds the call: leave it its buffer and event.
    [[maybe_unused]] OverlappedSlot* abandoned = slot_.release();
    return;
  }
  if (slot_->event != nullptr) {
    ::CloseHandle(slot_->event);
  }
}

void OverlappedEndpoint::SettleBeforeClosing() {
  // A write pipe gives its last packet up to kLastWriteLimit; whatever is still unfinished after
  // that, read or write, is cancelled once a zero-length poll shows it pending.
  if (slot_->inFlight && writes_) {
    WaitInFlight(nullptr, kLastWriteLimit);
  }
  if (slot_->inFlight && WaitInFlight(nullptr, std::chrono::milliseconds(0)) != Wait::kDone) {
    CancelInFlight();
  }
  if (slot_->inFlight && !stuck_) {
    // Done, but its outcome is taken, so that the system writes nothing
    // into the slot once it has gone (under Wine it may write it late).
    std::size_t ignored = 0;
    Finish(ignored);
  }
}

void OverlappedEndpoint::PrepareCall(std::size_t submitted) {
  // Zeroing clears the previous call's offsets and status; resetting the event before submission
  // keeps a stale signal from being taken as this call finishing.
  slot_->overlapped = OVERLAPPED{};
  slot_->overlapped.hEvent = slot_->event;
  ::ResetEvent(slot_->event);
  slot_->length = 0;
  slot_->submitted = submitted;
  slot_->submittedAt = Clock::now();
}

OverlappedEndpoint::Wait OverlappedEndpoint::WaitInFlight(const CancelSignal* cancel,
                                                          std::chrono::milliseconds limit) {
  // The event is handle 0, so a finished call wins over a cancel signalled at the same moment;
  // WAIT_TIMEOUT and WAIT_FAILED both come back as kTimedOut.
  HANDLE handles[2] = {slot_->event, cancel != nullptr ? cancel->Handle() : nullptr};
  const DWORD r =
      ::WaitForMultipleObjects(cancel != nullptr ? 2 : 1, handles, FALSE, Milliseconds(limit));
  if (r == WAIT_OBJECT_0) {
    return Wait::kDone;
  }
  return r == WAIT_OBJECT_0 + 1 ? Wait::kCancelled : Wait::kTimedOut;
}

IoResult OverlappedEndpoint::SettleWrite(const CancelSignal* cancel) {
  if (!slot_->inFlight) {
    return IoResult::kOk;
  }
  // The deadline runs from submission: a packet written 3 s ago has 2 s left of kWriteLimit's 5 s.
  const Wait wait = WaitInFlight(cancel, LeftOf(slot_->submittedAt + kWriteLimit));
  if (wait == Wait::kCancelled) {
    return IoResult::kCancelled;
  }
  if (wait == Wait::kTimedOut) {
    CancelInFlight();
    return IoResult::kTimedOut;  // the console never took the packet
  }
  std::size_t moved = 0;
  const IoResult r = Finish(moved);
  // A short write becomes kFailed, and so does kCancelled from an aborted call; kGone and
  // kTimedOut pass through.
  if (r == IoResult::kOk && moved == slot_->submitted) {
    return IoResult::kOk;
  }
  return r == IoResult::kGone || r == IoResult::kTimedOut ? r : IoResult::kFailed;
}

IoResult OverlappedEndpoint::TryWrite(std::span<const std::uint8_t> packet,
                                      std::size_t& transferred) {
  transferred = 0;
  if (gone_) {
    return IoResult::kGone;
  }
  // A packet larger than the slot's 256-byte buffer is refused rather than split.
  if (stuck_ || !writes_ || packet.size() > slot_->buffer.size()) {
    return IoResult::kFailed;
  }
  // A still-pending previous write gives kWouldBlock until kWriteLimit has passed; a finished one
  // is settled first, so its failure is reported instead of sending the next packet.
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
  // The packet is copied because the system reads the slot's buffer after this call returns.
  std::copy(packet.begin(), packet.end(), slot_->buffer.begin());
  if (const IoResult r = StartWrite(packet); r != IoResult::kOk) {
    return r;
  }
  transferred = packet.size();
  return IoResult::kOk;
}

IoResult OverlappedEndpoint::Write(std::span<const std::uint8_t> packet, std::size_t& transferred,
                                   const CancelSignal& cancel) {
  for (;;) {
    const IoResult r = TryWrite(packet, transferred);
    if (r != IoResult::kWouldBlock) {
      return r;
    }
    // The extra millisecond carries the wait past the deadline, so the next TryWrite's
    // strictly-greater check times out instead of looping.
    const auto left = LeftOf(slot_->submittedAt + kWriteLimit) + std::chrono::milliseconds(1);
    if (WaitInFlight(&cancel, left) == Wait::kCancelled) {
      CancelInFlight();
      return IoResult::kCancelled;
    }
  }
}

IoResult OverlappedEndpoint::ReadyToRead() {
  if (gone_) {
    return IoResult::kGone;
  }
  if (stuck_ || writes_) {
    return IoResult::kFailed;
  }
  // Only a writer whose call has already finished is settled here; a pending one is left for Read,
  // which waits on it together with the cancel signal.
  if (OverlappedEndpoint* writer = Writer();
      writer != nullptr && writer->slot_->inFlight &&
      writer->WaitInFlight(nullptr, std::chrono::milliseconds(0)) == Wait::kDone) {
    return writer->SettleWrite(nullptr);
  }
  return IoResult::kOk;
}

IoResult OverlappedEndpoint::FinishRead(std::span<std::uint8_t> buffer, std::size_t& transferred) {
  std::size_t moved = 0;
  const IoResult r = Finish(moved);
  // Clamped to the caller's span: 64 bytes moved into a 16-byte buffer copies 16.
  transferred = std::min(moved, buffer.size());
  std::copy_n(slot_->buffer.begin(), transferred, buffer.begin());
  return r;
}

IoResult OverlappedEndpoint::Read(std::span<std::uint8_t> buffer, std::size_t& transferred,
                                  const CancelSignal& cancel) {
  // TryRead takes a reply that is already queued; only kWouldBlock goes on to the blocking path.
  if (const IoResult r = TryRead(buffer, transferred); r != IoResult::kWouldBlock) {
    return r;
  }
  // The console cannot answer a packet it has not taken.
  if (OverlappedEndpoint* writer = Writer(); writer != nullptr) {
    if (const IoResult w = writer->SettleWrite(&cancel); w != IoResult::kOk) {
      return w;
    }
  }
  if (!slot_->inFlight) {
    if (const IoResult r = StartRead(buffer.size()); r != IoResult::kOk) {
      return r;
    }
  }
  // With kNoLimit only the reply or the cancel signal ends the wait; a failed wait is also handled
  // as a cancel.
  if (WaitInFlight(&cancel, kNoLimit) != Wait::kDone) {
    CancelInFlight();
    return IoResult::kCancelled;
  }
  // A read this endpoint did not cancel that ends aborted is a failure.
  const IoResult r = FinishRead(buffer, transferred);
  return r == IoResult::kCancelled ? IoResult::kFailed : r;
}

}  // namespace zq
