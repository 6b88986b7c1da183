/*
 * Picks a console's bulk IN and OUT pipes from an interface's pipe list by their positions, and
 * formats the chosen endpoint addresses as a diagnostic line.
 */
#include "platform/windows/winusb_pipe_choice.h"

#include <cstdio>

namespace zq {
namespace {

bool IsIn(const WinUsbPipeInfo& pipe) {
  return (pipe.id & 0x80) != 0;
}

}  // namespace

std::optional<ConsolePipes> ChooseConsolePipes(std::uint8_t interfaceNumber,
                                               std::span<const WinUsbPipeInfo> pipes) {
  if (pipes.size() < 2) {
    return std::nullopt;
  }
  const WinUsbPipeInfo* in = nullptr;
  const WinUsbPipeInfo* out = nullptr;
  // With three or more pipes only the positions decide, and the check below rejects wrong kinds.
  // With two, either order is taken: ids {0x03, 0x81} give in = pipes[1] and out = pipes[0].
  if (pipes.size() >= 3) {
    in = &pipes[0];
    out = &pipes[2];
  } else {
    in = &pipes[IsIn(pipes[0]) ? 0 : 1];
    out = &pipes[IsIn(pipes[0]) ? 1 : 0];
  }
  // Two OUT pipes, for example, make `in` an OUT pipe and are rejected here, as is any pipe that
  // is not bulk.
  if (!in->bulk || !out->bulk || !IsIn(*in) || IsIn(*out)) {
    return std::nullopt;
  }
  ConsolePipes chosen;
  chosen.interfaceNumber = interfaceNumber;
  chosen.inAddress = in->id;
  chosen.outAddress = out->id;
  chosen.inMaxPacket = in->maxPacket;
  chosen.outMaxPacket = out->maxPacket;
  return chosen;
}

std::string DescribeWinUsbPipes(const ConsolePipes& pipes) {
  // The longest possible line is well under 80 characters, and snprintf truncates rather than
  // overruns.
  char line[80];
  std::snprintf(line, sizeof line,
                "Interface %u: PIPE00 is endpoint 0x%02X, PIPE02 is endpoint 0x%02X\n",
                static_cast<unsigned>(pipes.interfaceNumber),
                static_cast<unsigned>(pipes.inAddress), static_cast<unsigned>(pipes.outAddress));
  return line;
}

}  // namespace zq
