#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/windows/windows_api.h"

namespace zq::emu {

// One server end of the console's named pipe ("<prefix>\PIPE00" or
// "\PIPE02"): message mode, overlapped, for this machine only. While it
// listens, a ConnectNamedPipe is in flight; once a host is connected, the
// emulator reads from it (PIPE02: the host's packets; PIPE00: a read that
// only ends when the host closes its end).
class PipeInstance {
 public:
  // nullptr when the pipe cannot be made; `first` fails when another
  // program already serves that name. `error` is GetLastError's value. A
  // host can connect at once; the connection is awaited (`StartListening`)
  // by the thread that serves the pipe, since under Wine an overlapped
  // call's outcome is written by the thread that made it.
  static std::unique_ptr<PipeInstance> Make(const std::string& name, bool first, DWORD& error);
  // Awaits a host's connection; false when the pipe cannot.
  bool StartListening();
  ~PipeInstance();
  PipeInstance(const PipeInstance&) = delete;
  PipeInstance& operator=(const PipeInstance&) = delete;

  // Signalled when the call in flight (the connection awaited, or a read)
  // has finished.
  HANDLE Event() const { return event_; }
  bool Finished() const;
  // A host has connected (at once, or the awaited connection came).
  bool Connected();
  // The awaited connection ended in a failure (seen by Connected()).
  bool Failed() const { return !pending_ && !connected_; }
  // Whether the host has closed its end; a packet still queued is no
  // departure.
  bool PeerClosed() const;

  // For a host's PIPE02 waiting its turn: takes in the packets it has sent
  // so far (kept for its session, `TakeEarly`) and says whether the host
  // has closed its end. A closed pipe still holding packets peeks as open,
  // so only a pipe read to its end shows a host that gave up.
  bool ClosedAfterItsPackets();
  std::deque<std::vector<std::uint8_t>> TakeEarly() { return std::move(early_); }

  // Starts a read of one packet (up to 257 bytes, one more than a packet
  // shows a host that writes too much); false when the pipe is broken.
  bool StartRead();
  // The outcome of the finished read: false when the host has gone; else
  // the packet's bytes (a message longer than the buffer is cut, its rest
  // dropped).
  bool TakeRead(std::size_t& length);
  const std::uint8_t* Data() const { return io_->buffer.data(); }

  // Writes one reply and waits until the pipe has taken it, or until
  // `stop` is signalled; false when it was not taken.
  bool Write(const std::uint8_t* bytes, std::size_t length, HANDLE stop);

 private:
  // What a call in flight lends the system: kept apart, so that a call the
  // system never gives back keeps it after the instance has gone.
  struct Io {
    OVERLAPPED overlapped{};
    std::array<std::uint8_t, 257> buffer{};
    std::array<std::uint8_t, 256> rest{};  // the dropped rest of a long message
  };

  PipeInstance(HANDLE pipe, HANDLE event) : pipe_(pipe), event_(event), io_(new Io) {}
  // Cancels the call in flight and waits until the system gives it back;
  // false when it never does (the call keeps `io_` and the event).
  bool CancelPending();

  HANDLE pipe_;
  HANDLE event_;
  std::unique_ptr<Io> io_;
  bool pending_ = false;
  bool connected_ = false;
  std::deque<std::vector<std::uint8_t>> early_;
};

}  // namespace zq::emu
