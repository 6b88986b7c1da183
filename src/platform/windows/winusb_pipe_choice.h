#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/usb_candidate.h"

namespace zq {

// One pipe of an interface as WinUsb_QueryPipe gives it, in the
// interface's order.
struct WinUsbPipeInfo {
  bool bulk = false;
  std::uint8_t id = 0;  // the endpoint's address; 0x80 set for IN
  std::uint16_t maxPacket = 0;
};

// The console's pipes among an interface's, by the positions its driver
// names them after: with three or more, "PIPE00" is the first and must be
// a bulk IN, "PIPE02" the third and must be a bulk OUT (the second is the
// console's alone); with exactly two, both bulk, IN is paired with OUT.
// Anything else is no console's.
std::optional<ConsolePipes> ChooseConsolePipes(std::uint8_t interfaceNumber,
                                               std::span<const WinUsbPipeInfo> pipes);

// "Interface 0: PIPE00 is endpoint 0x81, PIPE02 is endpoint 0x03\n".
std::string DescribeWinUsbPipes(const ConsolePipes& pipes);

}  // namespace zq
