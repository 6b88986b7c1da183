#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/endpoint.h"

namespace zq {

class PipeEndpoint;

// What the two pipes of one device share: the read pipe settles the packet
// the write pipe wrote behind before it waits for a reply.
struct PipePair {
  PipeEndpoint* writer = nullptr;
};

// One pipe of the console on Windows: a handle opened with
// FILE_FLAG_OVERLAPPED on "<device>\PIPE00" or "\PIPE02" (the console
// driver's pipe, or a named pipe of the emulator in message mode). Each
// packet is one overlapped ReadFile or WriteFile; a blocked call waits on
// the call's event and the cancel signal together and, when the signal
// fires, cancels the call with CancelIoEx and waits until the system gives
// it back, so nothing is left in flight. Whatever a cancelled read brought
// is thrown away: it answered an exchange the caller gave up.
//
// Writes are written behind: a write returns once WriteFile has taken the
// packet (at once, or pending); the next write, the endpoint's closing (at
// most 1 s, so that the leave packet goes out) and the read pipe before it
// waits for a reply settle it. A packet not taken within kWriteLimit is a
// time-out. A closed peer or a device that left (ERROR_BROKEN_PIPE,
// ERROR_PIPE_NOT_CONNECTED, ...) is kGone.
class PipeEndpoint final : public Endpoint {
 public:
  // Takes `handle`; `writes` says which way the pipe goes.
  PipeEndpoint(void* handle, bool writes, std::shared_ptr<PipePair> pair);
  ~PipeEndpoint() override;
  PipeEndpoint(const PipeEndpoint&) = delete;
  PipeEndpoint& operator=(const PipeEndpoint&) = delete;

  IoResult Write(std::span<const std::uint8_t> packet, std::size_t& transferred,
                 const CancelSignal& cancel) override;
  IoResult Read(std::span<std::uint8_t> buffer, std::size_t& transferred,
                const CancelSignal& cancel) override;
  IoResult TryWrite(std::span<const std::uint8_t> packet, std::size_t& transferred) override;
  IoResult TryRead(std::span<std::uint8_t> buffer, std::size_t& transferred) override;
  // A named pipe whose peer closed, or one that failed a call for good; a
  // driver's pipe cannot tell.
  bool PeerGone() override;
  // Read pipe: drops every packet already queued (a named pipe), or reads
  // until the pipe stays quiet for kQuiet (a driver's pipe). Write pipe:
  // settles the packet written behind.
  void Resync() override;

  // The outcome of the packet written behind, waiting for it until
  // kWriteLimit after it was written or until `cancel` fires: kOk when
  // there is none or it went out whole.
  IoResult SettleWrite(const CancelSignal* cancel);

  static constexpr std::chrono::milliseconds kWriteLimit{5000};
  static constexpr std::chrono::milliseconds kQuiet{50};

 private:
  enum class Wait { kDone, kCancelled, kTimedOut };
  // Waits for the call in flight, the cancel signal or `limit` (negative:
  // none).
  Wait WaitInFlight(const CancelSignal* cancel, std::chrono::milliseconds limit);
  // Cancels the call in flight and waits until it is given back; the
  // outcome of a call that finished first is thrown away.
  void CancelInFlight();
  // The outcome of the finished call: bytes moved in `moved`.
  IoResult Finish(std::size_t& moved);
  // Starts a read of up to `size` bytes into the slot: kOk once it is in
  // flight or done.
  IoResult StartRead(std::size_t size);
  // Drops the rest of a message longer than the read.
  void DropRestOfMessage();
  IoResult ErrorResult(unsigned long error);
  // Bytes queued on a named pipe; -1 when the handle is no named pipe or
  // the peek fails (`broken`: it said the pipe is broken).
  long Queued(bool* broken = nullptr);

  struct Slot;
  void* handle_;
  bool writes_;
  std::shared_ptr<PipePair> pair_;
  std::unique_ptr<Slot> slot_;
  bool gone_ = false;
  bool stuck_ = false;  // a cancelled call never came back: the slot stays the system's
};

}  // namespace zq
