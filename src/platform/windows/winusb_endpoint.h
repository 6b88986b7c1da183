#pragma once

#include <cstdint>
#include <memory>

#include "platform/windows/overlapped_endpoint.h"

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
// Writes are written behind, as on the other transports (see
// OverlappedEndpoint); a packet the console does not take within
// kWriteLimit (the OUT pipe's time-out, and the endpoint's own bound) is
// kTimedOut.
// Reads are started only by the thread that waits for them (under Wine an
// overlapped call's outcome is written by the thread that made it).
class WinUsbEndpoint final : public OverlappedEndpoint {
 public:
  WinUsbEndpoint(std::shared_ptr<WinUsbConsoleDevice> device, std::uint8_t pipeId);
  ~WinUsbEndpoint() override;
  WinUsbEndpoint(const WinUsbEndpoint&) = delete;
  WinUsbEndpoint& operator=(const WinUsbEndpoint&) = delete;

  IoResult TryRead(std::span<std::uint8_t> buffer, std::size_t& transferred) override;
  bool PeerGone() override { return gone_; }
  // IN: aborts a read in flight, resets the pipe and reads until it stays
  // quiet for kQuiet, so that no late reply answers a later command. OUT:
  // settles the packet written behind and resets a pipe that failed it.
  void Resync() override;

 private:
  bool IsIn() const { return (pipeId_ & 0x80) != 0; }
  IoResult Submit();
  IoResult StartWrite(std::span<const std::uint8_t> packet) override;
  IoResult StartRead(std::size_t size) override;
  // Aborts the call in flight and waits until it is given back; its
  // outcome is thrown away.
  void CancelInFlight() override;
  // The finished call's outcome, bytes moved in `moved`; a halt is cleared.
  IoResult Finish(std::size_t& moved) override;
  OverlappedEndpoint* Writer() const override;
  IoResult ErrorResult(unsigned long error);

  std::shared_ptr<WinUsbConsoleDevice> device_;
  std::uint8_t pipeId_;
};

}  // namespace zq
