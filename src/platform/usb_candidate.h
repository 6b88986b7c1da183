#pragma once

#include <cstdint>
#include <string>

#include "platform/usb_id.h"

namespace zq {

// The console's two pipes on one interface: "PIPE00" is its bulk IN
// endpoint, "PIPE02" its bulk OUT endpoint. The addresses are those the
// host sees; a device controller may renumber what the device declared, so
// they always come from the descriptors.
struct ConsolePipes {
  std::uint8_t interfaceNumber = 0;
  std::uint8_t inAddress = 0;
  std::uint8_t outAddress = 0;
  std::uint16_t inMaxPacket = 0;
  std::uint16_t outMaxPacket = 0;
};

// A USB device that could be a console: its ID is in the console list and
// it has the console's pipes, or it is a candidate (no list names its ID,
// but it has a vendor-specific interface laid out as the console's,
// `IsCandidateInterface`).
struct UsbCandidate {
  enum class Access { kOpens, kNoPermission, kBusy, kFailed };

  std::uint8_t bus = 0;
  std::uint8_t address = 0;
  std::string port;  // the kernel's name, "1-1.2"
  UsbId id;
  std::string product;  // the product string, empty when the device gives none
  bool listed = false;  // the ID is in the console list; else a candidate
  ConsolePipes pipes;
  Access access = Access::kFailed;
  std::string detail;  // why it does not open, or a note on how it opens
};

}  // namespace zq
