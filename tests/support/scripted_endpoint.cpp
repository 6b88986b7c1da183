/*
 * Plays a console connection from one byte script. ByteScript reads the script little-endian, and
 * ScriptedTransport and ScriptedEndpoint take one outcome byte before each open, read or write and
 * act on it. ScriptWriter builds scripts in the same layout. Endpoints count reads, writes and
 * hangs in the record and keep the last whole write there. A hang blocks until the cancel signal
 * fires, while a wait-then-ready outcome blocks once and then succeeds on the next attempt.
 */
#include "support/scripted_endpoint.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/cancel_signal.h"

namespace zq::test {

std::uint8_t ByteScript::Byte() {
  // Past the end it returns 0 without moving, so U16 and U32 beyond the script read as zeros.
  return Empty() ? 0 : bytes_[position_++];
}

std::uint16_t ByteScript::U16() {
  const std::uint16_t low = Byte();
  return static_cast<std::uint16_t>(low | (Byte() << 8));
}

std::uint32_t ByteScript::U32() {
  const std::uint32_t low = U16();
  return low | (static_cast<std::uint32_t>(U16()) << 16);
}

std::span<const std::uint8_t> ByteScript::Bytes(std::size_t count) {
  // Clamped to what is left, so the span may be shorter than the count asked for.
  const std::size_t n = std::min(count, Left());
  const auto out = bytes_.subspan(position_, n);
  position_ += n;
  return out;
}

namespace {

StepOutcome NextOutcome(ByteScript& script) {
  if (script.Empty()) {
    return StepOutcome::kWhole;  // the caller decides what a silent console does
  }
  // Only the low 3 bits count: 0 to 4 are taken as the StepOutcome of that value, and 5 to 7 as
  // kWhole.
  const auto value = static_cast<std::uint8_t>(script.Byte() % 8);
  return value <= 4 ? static_cast<StepOutcome>(value) : StepOutcome::kWhole;
}

}  // namespace

IoResult ScriptedEndpoint::Move(bool write, StepOutcome outcome, std::span<std::uint8_t> buffer,
                                std::size_t& transferred) {
  transferred = 0;
  if (outcome == StepOutcome::kFailed) {
    return IoResult::kFailed;
  }
  std::size_t count = buffer.size();
  if (outcome == StepOutcome::kShort) {
    // A short step takes its length from the next script byte, capped at the buffer size.
    count = std::min<std::size_t>(script_.Byte(), buffer.size());
  }
  if (write) {
    ++record_.writes;
    // Only a write that covers the whole packet is kept as lastWrite.
    if (count == buffer.size()) {
      record_.lastWrite.assign(buffer.begin(), buffer.end());
    }
  } else {
    ++record_.reads;
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
    // A whole reply names how many of its first bytes the script gives.
    const std::size_t given = outcome == StepOutcome::kShort ? count : script_.Byte();
    const auto bytes = script_.Bytes(std::min(given, buffer.size()));
    std::copy(bytes.begin(), bytes.end(), buffer.begin());
  }
  transferred = count;
  return IoResult::kOk;
}

IoResult ScriptedEndpoint::Attempt(bool write, std::span<std::uint8_t> buffer,
                                   std::size_t& transferred) {
  transferred = 0;
  if (pending_ == Pending::kHang) {
    return IoResult::kWouldBlock;
  }
  if (pending_ == Pending::kReady) {
    pending_ = Pending::kNone;
    return Move(write, StepOutcome::kWhole, buffer, transferred);
  }
  // A read on an exhausted script fails, while a write there still goes through as whole.
  if (!write && script_.Empty()) {
    return IoResult::kFailed;  // the console is gone
  }
  const StepOutcome outcome = NextOutcome(script_);
  if (outcome == StepOutcome::kHang) {
    // kHang blocks this attempt and every later one until Write or Read clears it. kAfterWait
    // blocks once, and the next attempt is whole without reading an outcome.
    pending_ = Pending::kHang;
    return IoResult::kWouldBlock;
  }
  if (outcome == StepOutcome::kAfterWait) {
    pending_ = Pending::kReady;
    return IoResult::kWouldBlock;
  }
  return Move(write, outcome, buffer, transferred);
}

IoResult ScriptedEndpoint::TryWrite(std::span<const std::uint8_t> packet,
                                    std::size_t& transferred) {
  // Writes only read the packet; one path serves both directions.
  const std::span<std::uint8_t> bytes(const_cast<std::uint8_t*>(packet.data()), packet.size());
  return Attempt(true, bytes, transferred);
}

IoResult ScriptedEndpoint::TryRead(std::span<std::uint8_t> buffer, std::size_t& transferred) {
  return Attempt(false, buffer, transferred);
}

bool ScriptedEndpoint::WaitReady(bool, std::chrono::microseconds) {
  // Reports ready only after a kAfterWait outcome; the direction and timeout arguments are
  // ignored.
  return pending_ == Pending::kReady;
}

namespace {

// A hanging call waits on the cancel signal alone.
IoResult WaitForCancel(const CancelSignal& cancel) {
  while (!cancel.Fired()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return IoResult::kCancelled;
}

}  // namespace

IoResult ScriptedEndpoint::Write(std::span<const std::uint8_t> packet, std::size_t& transferred,
                                 const CancelSignal& cancel) {
  const IoResult r = TryWrite(packet, transferred);
  if (r != IoResult::kWouldBlock) {
    return r;
  }
  // A wait-then-ready outcome is retried at once, and the retry succeeds as a whole transfer.
  if (pending_ == Pending::kReady) {
    return TryWrite(packet, transferred);
  }
  ++record_.hangs;
  // Cleared before waiting, so the first call after the cancel reads the script again.
  pending_ = Pending::kNone;
  return WaitForCancel(cancel);
}

IoResult ScriptedEndpoint::Read(std::span<std::uint8_t> buffer, std::size_t& transferred,
                                const CancelSignal& cancel) {
  const IoResult r = TryRead(buffer, transferred);
  if (r != IoResult::kWouldBlock) {
    return r;
  }
  if (pending_ == Pending::kReady) {
    return TryRead(buffer, transferred);
  }
  ++record_.hangs;
  pending_ = Pending::kNone;
  return WaitForCancel(cancel);
}

std::unique_ptr<Endpoint> ScriptedTransport::OpenPipe(std::string_view) {
  // Opening consumes one outcome byte, and only kFailed refuses; an empty script opens.
  if (NextOutcome(script_) == StepOutcome::kFailed) {
    return nullptr;
  }
  return std::make_unique<ScriptedEndpoint>(script_, record_);
}

ScriptWriter& ScriptWriter::Outcome(StepOutcome outcome) {
  return Byte(static_cast<std::uint8_t>(outcome));
}

ScriptWriter& ScriptWriter::ShortWrite(std::uint8_t count) {
  return Outcome(StepOutcome::kShort).Byte(count);
}

ScriptWriter& ScriptWriter::Reply(std::span<const std::uint8_t> bytes) {
  // The count sits in one byte, so at most 255 reply bytes are written and longer input is cut.
  const std::size_t n = std::min<std::size_t>(bytes.size(), 255);
  Outcome(StepOutcome::kWhole).Byte(static_cast<std::uint8_t>(n));
  return Raw(bytes.first(n));
}

ScriptWriter& ScriptWriter::Reply(std::initializer_list<std::uint8_t> bytes) {
  return Reply(std::span<const std::uint8_t>(bytes.begin(), bytes.size()));
}

ScriptWriter& ScriptWriter::ShortReply(std::span<const std::uint8_t> bytes) {
  const std::size_t n = std::min<std::size_t>(bytes.size(), 255);
  // For a read, this count is both the number of bytes given and the length reported.
  Outcome(StepOutcome::kShort).Byte(static_cast<std::uint8_t>(n));
  return Raw(bytes.first(n));
}

ScriptWriter& ScriptWriter::Raw(std::span<const std::uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

ScriptWriter& ScriptWriter::Byte(std::uint8_t value) {
  bytes_.push_back(value);
  return *this;
}

ScriptWriter& ScriptWriter::U16(std::uint16_t value) {
  // Little-endian, matching ByteScript's U16 and U32.
  return Byte(static_cast<std::uint8_t>(value)).Byte(static_cast<std::uint8_t>(value >> 8));
}

ScriptWriter& ScriptWriter::U32(std::uint32_t value) {
  return U16(static_cast<std::uint16_t>(value)).U16(static_cast<std::uint16_t>(value >> 16));
}

}  // namespace zq::test
