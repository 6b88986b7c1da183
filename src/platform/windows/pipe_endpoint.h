#pragma once

#include <cstdint>
#include <memory>

#include "platform/windows/overlapped_endpoint.h"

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
// is thrown away: it answered an exchange the caller gave up. Writes are
// written behind (see OverlappedEndpoint). A closed peer or a device that
// left (ERROR_BROKEN_PIPE, ERROR_PIPE_NOT_CONNECTED, ...) is kGone.
class PipeEndpoint final : public OverlappedEndpoint {
 public:
  // Takes `handle`; `writes` says which way the pipe goes.
  PipeEndpoint(void* handle, bool writes, std::shared_ptr<PipePair> pair);
  ~PipeEndpoint() override;
  PipeEndpoint(const PipeEndpoint&) = delete;
  PipeEndpoint& operator=(const PipeEndpoint&) = delete;

  IoResult TryRead(std::span<std::uint8_t> buffer, std::size_t& transferred) override;
  // A named pipe whose peer closed, or one that failed a call for good; a
  // driver's pipe cannot tell.
  bool PeerGone() override;
  // Read pipe: drops every packet already queued (a named pipe), or reads
  // until the pipe stays quiet for kQuiet (a driver's pipe). Write pipe:
  // settles the packet written behind.
  void Resync() override;

 private:
  IoResult StartWrite(std::span<const std::uint8_t> packet) override;
  IoResult StartRead(std::size_t size) override;
  void CancelInFlight() override;
  IoResult Finish(std::size_t& moved) override;
  OverlappedEndpoint* Writer() const override;
  // Drops the rest of a message longer than the read.
  void DropRestOfMessage();
  IoResult ErrorResult(unsigned long error);
  // Bytes queued on a named pipe; -1 when the handle is no named pipe or
  // the peek fails (`broken`: it said the pipe is broken).
  long Queued(bool* broken = nullptr);

  void* handle_;
  std::shared_ptr<PipePair> pair_;
};

}  // namespace zq
