/*
 * Handles each packet of a session in a fixed order. Pending firmware and unformatted settings are
 * applied, the packet is recorded, the protocol produces the replies, the line is paced for the
 * file data just read, and the queued faults are played on each reply. One mutex guards only what
 * the scripting calls from other threads touch; the protocol, card, pace and reply counters are
 * left to the thread that serves. StartSession must run before a session's first packet to reset
 * the protocol, counters and pace.
 */
#include "emulator/packet_responder.h"

#include <cstdio>
#include <thread>

namespace zq::emu {
namespace {

// Recording stops adding packets at this count, so a test that never clears the record cannot grow
// it without bound.
constexpr std::size_t kMaxRecorded = 1 << 20;  // packets kept for a test to look at

}  // namespace

PacketResponder::PacketResponder(const ConsoleConfig& config)
    : card_(config.card, config.sizeMiB * 1024u * 1024u, config.unformatted),
      protocol_(card_, config.firmwareMajor, config.firmwareMinor),
      pace_(config.speedKiBPerSecond),
      log_(config.log),
      faults_(config.faults.begin(), config.faults.end()) {}

void PacketResponder::Log(const std::string& line) const {
  if (log_) {
    log_(line);
  }
}

void PacketResponder::StartSession() {
  protocol_.Reset();
  // Taking the protocol's current count means that the first command of the new session shows as
  // new in OnPacket and restarts the reply index.
  commandSeen_ = protocol_.CommandsStarted();
  replyIndex_ = 0;
  pace_.Restart(LinePace::Clock::now());
  hostLeft_ = false;
}

void PacketResponder::AddFault(const Fault& fault) {
  std::lock_guard lock(mutex_);
  faults_.push_back(fault);
}

void PacketResponder::ClearFaults() {
  std::lock_guard lock(mutex_);
  faults_.clear();
}

void PacketResponder::SetFirmware(std::uint8_t major, std::uint8_t minor) {
  std::lock_guard lock(mutex_);
  pendingFirmware_ = {major, minor};
}

void PacketResponder::SetUnformatted() {
  std::lock_guard lock(mutex_);
  pendingUnformatted_ = true;
}

void PacketResponder::SetRecording(bool on) {
  std::lock_guard lock(mutex_);
  recording_ = on;
}

std::vector<std::vector<std::uint8_t>> PacketResponder::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

bool PacketResponder::WaitReceived(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return receivedChanged_.wait_for(lock, timeout, [&] { return received_.size() >= count; });
}

void PacketResponder::ClearReceived() {
  std::lock_guard lock(mutex_);
  received_.clear();
}

// Settings made from other threads wait here until the next packet, so they never change the
// protocol or the card in the middle of one.
void PacketResponder::ApplyPending() {
  std::lock_guard lock(mutex_);
  if (pendingFirmware_) {
    protocol_.SetFirmware(pendingFirmware_->first, pendingFirmware_->second);
    pendingFirmware_.reset();
  }
  if (pendingUnformatted_) {
    card_.MarkUnformatted();
    pendingUnformatted_ = false;
  }
}

void PacketResponder::Pace(std::size_t dataBytes) {
  // There is no sleep for packets without file data or once the host has left, and Due returns
  // `now` when there is no limit.
  if (dataBytes != 0 && !hostLeft_) {
    std::this_thread::sleep_until(pace_.Due(LinePace::Clock::now(), dataBytes));
  }
}

bool PacketResponder::ApplyFault(OutgoingReply& reply) {
  std::lock_guard lock(mutex_);
  // Faults are searched in the order added, and only the first match is played and removed;
  // another fault for the same reply waits for that reply of a later run of the command.
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    if (it->command != protocol_.Command() || it->reply != replyIndex_) {
      continue;
    }
    bool send = true;
    switch (it->kind) {
      case Fault::Kind::kNoReply:
        send = false;
        break;
      case Fault::Kind::kShortReply:
        // A length above the reply's size leaves the reply whole.
        reply.length = std::min(it->length, reply.bytes.size());
        break;
      case Fault::Kind::kReplyCode:
        reply.bytes[0] = it->code;
        break;
      case Fault::Kind::kPatch:
        // Patch bytes past the end of the reply are dropped rather than appended.
        for (std::size_t i = 0; i < it->bytes.size() && it->offset + i < reply.bytes.size(); ++i) {
          reply.bytes[it->offset + i] = it->bytes[i];
        }
        break;
      case Fault::Kind::kLate:
        reply.delay = std::chrono::milliseconds(it->length);
        break;
      case Fault::Kind::kStallIn:
        reply.halt = OutgoingReply::Halt::kIn;
        break;
      case Fault::Kind::kStallOut:
        reply.halt = OutgoingReply::Halt::kOut;
        break;
    }
    faults_.erase(it);
    return send;
  }
  return true;
}

std::vector<OutgoingReply> PacketResponder::OnPacket(std::span<const std::uint8_t> packet) {
  ApplyPending();
  {
    std::lock_guard lock(mutex_);
    if (recording_ && received_.size() < kMaxRecorded) {
      received_.emplace_back(packet.begin(), packet.end());
      receivedChanged_.notify_all();
    }
  }
  std::vector<Packet> replies;
  protocol_.OnPacket(packet, replies);
  // A changed count means this packet started a command, so reply numbering starts again at 0
  // before the replies are faulted.
  if (protocol_.CommandsStarted() != commandSeen_) {
    commandSeen_ = protocol_.CommandsStarted();
    replyIndex_ = 0;
    if (log_) {
      char text[32];
      std::snprintf(text, sizeof text, "command 0x%02X", protocol_.Command());
      Log(text);
    }
  }
  Pace(protocol_.DataBytesLastPacket());
  std::vector<OutgoingReply> out;
  for (const Packet& reply : replies) {
    OutgoingReply outgoing{reply, reply.size()};
    const bool send = ApplyFault(outgoing);
    // A dropped reply still counts, so a fault at reply 2 always hits the third reply produced,
    // whatever was sent before it.
    ++replyIndex_;
    if (send) {
      out.push_back(outgoing);
    }
  }
  return out;
}

}  // namespace zq::emu
