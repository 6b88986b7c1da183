#pragma once

#include <algorithm>
#include <memory>
#include <string_view>

#include "link/wire_codes.h"
#include "platform/device_transport.h"

namespace zq::test {

// A console that answers the identification (firmware 2.0), takes every
// written packet, and fails the first read after that as a USB transfer
// fails when the cable comes out: the call reports a plain failure and,
// when `vanishes` is set, its device is seen gone from then on.
class VanishingConsole final : public DeviceTransport {
 public:
  explicit VanishingConsole(bool vanishes) : vanishes_(vanishes) {}

  std::unique_ptr<Endpoint> OpenPipe(std::string_view) override {
    return std::make_unique<Pipe>(*this);
  }

 private:
  class Pipe final : public Endpoint {
   public:
    explicit Pipe(VanishingConsole& console) : console_(console) {}
    IoResult Write(std::span<const std::uint8_t> packet, std::size_t& transferred,
                   const CancelSignal&) override {
      return TryWrite(packet, transferred);
    }
    IoResult Read(std::span<std::uint8_t> buffer, std::size_t& transferred,
                  const CancelSignal&) override {
      return TryRead(buffer, transferred);
    }
    IoResult TryWrite(std::span<const std::uint8_t> packet, std::size_t& transferred) override {
      if (console_.gone_) {
        return IoResult::kGone;
      }
      transferred = packet.size();
      return IoResult::kOk;
    }
    IoResult TryRead(std::span<std::uint8_t> buffer, std::size_t& transferred) override {
      transferred = 0;
      if (console_.gone_) {
        return IoResult::kGone;
      }
      if (!console_.identified_) {
        console_.identified_ = true;
        std::fill(buffer.begin(), buffer.end(), 0);
        buffer[wire::kFirmwareMajorOffset] = 2;
        transferred = buffer.size();
        return IoResult::kOk;
      }
      console_.gone_ = console_.vanishes_;
      return IoResult::kFailed;
    }
    bool PeerGone() override { return console_.gone_; }

   private:
    VanishingConsole& console_;
  };

  bool vanishes_;
  bool identified_ = false;
  bool gone_ = false;
};

}  // namespace zq::test
