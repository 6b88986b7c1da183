#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/endpoint.h"

namespace zq {

struct OverlappedSlot;

// What the console's pipes on Windows share, whichever call moves their
// packets (ReadFile/WriteFile on a driver's or emulator's pipe, or
// WinUsb_ReadPipe/WinUsb_WritePipe): one overlapped call at a time in a
// slot that outlives the endpoint when the system never gives the call
// back, a wait on the call's event beside the cancel signal, and writes
// written behind.
//
// A write returns once the system has taken the packet (at once, or
// pending); the next write, the endpoint's closing (at most 1 s, so that
// the leave packet goes out) and the read pipe before it waits for a reply
// settle it. A packet not taken within kWriteLimit is a time-out.
class OverlappedEndpoint : public Endpoint {
 public:
  ~OverlappedEndpoint() override;
  OverlappedEndpoint(const OverlappedEndpoint&) = delete;
  OverlappedEndpoint& operator=(const OverlappedEndpoint&) = delete;

  IoResult Write(std::span<const std::uint8_t> packet, std::size_t& transferred,
                 const CancelSignal& cancel) override;
  IoResult Read(std::span<std::uint8_t> buffer, std::size_t& transferred,
                const CancelSignal& cancel) override;
  IoResult TryWrite(std::span<const std::uint8_t> packet, std::size_t& transferred) override;

  // The outcome of the packet written behind, waiting for it until
  // kWriteLimit after it was written or until `cancel` fires: kOk when
  // there is none or it went out whole.
  IoResult SettleWrite(const CancelSignal* cancel);

  static constexpr std::chrono::milliseconds kWriteLimit{5000};
  static constexpr std::chrono::milliseconds kQuiet{50};

 protected:
  explicit OverlappedEndpoint(bool writes);

  enum class Wait { kDone, kCancelled, kTimedOut };
  // Waits for the call in flight, the cancel signal or `limit` (negative:
  // none).
  Wait WaitInFlight(const CancelSignal* cancel, std::chrono::milliseconds limit);
  // What every read starts with: kOk when this pipe may read now; a
  // packet written behind that has failed answers for the read, since no
  // reply is coming.
  IoResult ReadyToRead();
  // The finished read's outcome, its bytes copied into `buffer`.
  IoResult FinishRead(std::span<std::uint8_t> buffer, std::size_t& transferred);
  // Lets the last packet written go out and cancels any other call in
  // flight: what a closing endpoint does before its handle goes.
  void SettleBeforeClosing();

  // Starts the call of one packet from the slot's buffer (`packet` has
  // been checked against its size).
  virtual IoResult StartWrite(std::span<const std::uint8_t> packet) = 0;
  // Starts a read of up to `size` bytes into the slot: kOk once it is in
  // flight or done.
  virtual IoResult StartRead(std::size_t size) = 0;
  // Cancels the call in flight and waits until it is given back; the
  // outcome of a call that finished first is thrown away.
  virtual void CancelInFlight() = 0;
  // The outcome of the finished call: bytes moved in `moved`.
  virtual IoResult Finish(std::size_t& moved) = 0;
  // The write pipe of the same device, whose packet a read settles first.
  virtual OverlappedEndpoint* Writer() const = 0;

  // Makes the slot ready for a call of `submitted` bytes.
  void PrepareCall(std::size_t submitted);

  std::unique_ptr<OverlappedSlot> slot_;
  bool writes_;
  bool gone_ = false;
  bool stuck_ = false;  // a cancelled call never came back: the slot stays the system's
};

}  // namespace zq
