#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/endpoint.h"

namespace zq {

class WinUsbConsoleDevice;

// One pipe of a console bound to WinUSB: each packet is one overlapped
// WinUsb_ReadPipe or WinUsb_WritePipe of at most 256 bytes (a short IN
// transfer is a short read). A blocked call waits for it beside the cancel
// signal and, when the signal fires, aborts the pipe (WinUsb_AbortPipe) and
// waits until the system gives the call back; whatever an aborted read
// brought is thrown away. A stalled pipe (ERROR_GEN_FAILURE) fails that
// call and is reset at once (WinUsb_ResetPipe clears the halt); a device
// that left is kGone.
//
// Writes are written behind, as on the other transports: the next write,
// the closing (at most 1 s) and the IN pipe before it waits for a reply
// settle them; a packet the console does not take within kWriteLimit (the
// OUT pipe's time-out, and the endpoint's own bound) is kTimedOut.
// Reads are started only by the thread that waits for them (under Wine an
// overlapped call's outcome is written by the thread that made it).
class WinUsbEndpoint final : public Endpoint {
 public:
  WinUsbEndpoint(std::shared_ptr<WinUsbConsoleDevice> device, std::uint8_t pipeId);
  ~WinUsbEndpoint() override;
  WinUsbEndpoint(const WinUsbEndpoint&) = delete;
  WinUsbEndpoint& operator=(const WinUsbEndpoint&) = delete;

  IoResult Write(std::span<const std::uint8_t> packet, std::size_t& transferred,
                 const CancelSignal& cancel) override;
  IoResult Read(std::span<std::uint8_t> buffer, std::size_t& transferred,
                const CancelSignal& cancel) override;
  IoResult TryWrite(std::span<const std::uint8_t> packet, std::size_t& transferred) override;
  IoResult TryRead(std::span<std::uint8_t> buffer, std::size_t& transferred) override;
  bool PeerGone() override { return gone_; }
  // IN: aborts a read in flight, resets the pipe and reads until it stays
  // quiet for kQuiet, so that no late reply answers a later command. OUT:
  // settles the packet written behind and resets a pipe that failed it.
  void Resync() override;

  // The outcome of the packet written behind, waiting for it until
  // kWriteLimit after it was written or until `cancel` fires.
  IoResult SettleWrite(const CancelSignal* cancel);

  static constexpr std::chrono::milliseconds kWriteLimit{5000};
  static constexpr std::chrono::milliseconds kQuiet{50};

 private:
  enum class Wait { kDone, kCancelled, kTimedOut };
  bool IsIn() const { return (pipeId_ & 0x80) != 0; }
  IoResult Submit(std::span<const std::uint8_t> packet);
  Wait WaitInFlight(const CancelSignal* cancel, std::chrono::milliseconds limit);
  // Aborts the call in flight and waits until it is given back; its
  // outcome is thrown away.
  void CancelInFlight();
  // The finished call's outcome, bytes moved in `moved`; a halt is cleared.
  IoResult Finish(std::size_t& moved);
  IoResult ErrorResult(unsigned long error);

  struct Slot;
  std::shared_ptr<WinUsbConsoleDevice> device_;
  std::uint8_t pipeId_;
  std::unique_ptr<Slot> slot_;
  bool gone_ = false;
  bool stuck_ = false;  // an aborted call never came back: the slot stays the system's
};

}  // namespace zq
