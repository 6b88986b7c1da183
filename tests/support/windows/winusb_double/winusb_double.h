#pragma once

// The controls of the test double of winusb.dll, found in the loaded
// library with GetProcAddress (the double is loaded by the code under test,
// as the system's library would be).
//
// The double's device path is an interface folder's announcement file of
// zq61-emu (one line: the prefix of its named pipes). WinUsb_Initialize
// reads it from the handle and connects to "<prefix>\PIPE00" and "\PIPE02":
// the bulk IN pipe reads from PIPE00 (console to host), the bulk OUT pipe
// writes to PIPE02 (host to console), one message a transfer.

#include <cstdint>

namespace zq::test {

// The interface's pipes, in the order WinUsb_QueryPipe gives them:
//   kThreePipes:  0x81 bulk IN (PIPE00), 0x02 bulk OUT (the console's own:
//                 what is written there is dropped), 0x03 bulk OUT (PIPE02);
//   kRenumbered:  0x82, 0x01, 0x04 the same way;
//   kTwoPipes:    0x03 bulk OUT (PIPE02), 0x84 bulk IN (PIPE00);
//   kInterrupt:   0x81 interrupt IN, 0x02 bulk OUT: no console's.
enum class WinUsbDoubleLayout : int { kThreePipes, kRenumbered, kTwoPipes, kInterrupt };

// void ZqWinUsbDoubleSetLayout(int layout): for the interfaces initialized
// from then on.
using WinUsbDoubleSetLayout = void (*)(int);
// void ZqWinUsbDoubleHalt(unsigned char pipeId): the pipe fails its next
// transfers with ERROR_GEN_FAILURE until WinUsb_ResetPipe (or a new
// alternate setting) clears the halt, as a stalled endpoint does.
using WinUsbDoubleHalt = void (*)(unsigned char);
// unsigned long ZqWinUsbDoublePipeTimeout(unsigned char pipeId): the
// PIPE_TRANSFER_TIMEOUT last set on the pipe (0: none).
using WinUsbDoublePipeTimeout = unsigned long (*)(unsigned char);
// unsigned ZqWinUsbDoubleResets(unsigned char pipeId): how often the pipe
// was reset.
using WinUsbDoubleResets = unsigned (*)(unsigned char);
// void ZqWinUsbDoubleHold(unsigned char pipeId, int hold): while held, an
// OUT pipe takes no packet, as a console that stopped reading: a transfer
// stays pending until the pipe's PIPE_TRANSFER_TIMEOUT has passed
// (ERROR_SEM_TIMEOUT) or WinUsb_AbortPipe gives it back
// (ERROR_OPERATION_ABORTED).
using WinUsbDoubleHold = void (*)(unsigned char, int);

}  // namespace zq::test
