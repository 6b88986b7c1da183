// A stand-in for winusb.dll under Wine, whose own is only stubs and which
// no USB device reaches: it carries the console's packets to zq61-emu's
// named pipes, so that the WinUSB transport runs against the emulator.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// clang-format off: WinUSB's header needs windows.h first.
#include <winusb.h>
// clang-format on

#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "support/windows/winusb_double/winusb_double.h"

namespace {

using zq::test::WinUsbDoubleLayout;

// Where a pipe's transfers go: kIn reads the PIPE00 named pipe, kOut writes PIPE02, and kNowhere
// accepts writes and drops them.
enum class Route { kIn, kOut, kNowhere };

struct PipeSpec {
  UCHAR id;
  USBD_PIPE_TYPE type;
  Route route;
};

// The pipe table for a value set through ZqWinUsbDoubleSetLayout; any value outside the enum takes
// the three-pipe default. Bit 0x80 of an id marks an IN endpoint, as in USB.
std::vector<PipeSpec> PipesOf(int layout) {
  switch (static_cast<WinUsbDoubleLayout>(layout)) {
    case WinUsbDoubleLayout::kRenumbered:
      return {{0x82, UsbdPipeTypeBulk, Route::kIn},
              {0x01, UsbdPipeTypeBulk, Route::kNowhere},
              {0x04, UsbdPipeTypeBulk, Route::kOut}};
    case WinUsbDoubleLayout::kTwoPipes:
      return {{0x03, UsbdPipeTypeBulk, Route::kOut}, {0x84, UsbdPipeTypeBulk, Route::kIn}};
    case WinUsbDoubleLayout::kInterrupt:
      return {{0x81, UsbdPipeTypeInterrupt, Route::kIn}, {0x02, UsbdPipeTypeBulk, Route::kOut}};
    case WinUsbDoubleLayout::kThreePipes:
    default:
      return {{0x81, UsbdPipeTypeBulk, Route::kIn},
              {0x02, UsbdPipeTypeBulk, Route::kNowhere},
              {0x03, UsbdPipeTypeBulk, Route::kOut}};
  }
}

// Process-wide state indexed by pipe id (256 slots, so any UCHAR fits), shared by all interfaces
// and written by the control exports from the test's thread, hence atomics.
std::atomic<int> layoutForNext{0};
std::array<std::atomic<bool>, 256> halted{};
std::array<std::atomic<unsigned long>, 256> pipeTimeout{};
std::array<std::atomic<unsigned>, 256> resets{};
std::array<std::atomic<bool>, 256> held{};
// Set by WinUsb_AbortPipe: a held transfer of the pipe is given back.
std::array<HANDLE, 256> aborts{};

// What a WINUSB_INTERFACE_HANDLE points to: allocated by WinUsb_Initialize and deleted by
// WinUsb_Free. Its pipe table is copied at initialization, so a later layout change leaves open
// interfaces as they are.
struct Interface {
  HANDLE in = INVALID_HANDLE_VALUE;   // PIPE00
  HANDLE out = INVALID_HANDLE_VALUE;  // PIPE02
  std::vector<PipeSpec> pipes;

  // Linear search by id; null for an id the layout lacks, which the entry points below answer with
  // ERROR_INVALID_PARAMETER.
  const PipeSpec* Pipe(UCHAR id) const {
    for (const PipeSpec& pipe : pipes) {
      if (pipe.id == id) {
        return &pipe;
      }
    }
    return nullptr;
  }
};

Interface* Of(WINUSB_INTERFACE_HANDLE handle) {
  return static_cast<Interface*>(handle);
}

// WinUSB's failure convention: the reason goes to the thread's last error and the call returns
// FALSE.
BOOL Fail(DWORD error) {
  ::SetLastError(error);
  return FALSE;
}

// A pipe the emulator closed is a device that left.
DWORD AsDeviceError(DWORD error) {
  switch (error) {
    case ERROR_BROKEN_PIPE:
    case ERROR_PIPE_NOT_CONNECTED:
    case ERROR_NO_DATA:
      return ERROR_DEVICE_NOT_CONNECTED;
    default:
      return error;
  }
}

// The announcement file's one line, read through the device handle.
std::string ReadPrefix(HANDLE device) {
  // At most 511 bytes are read; the zeroed buffer and n starting at 0 make a failed read give an
  // empty line, which WinUsb_Initialize then rejects.
  char text[512] = {};
  OVERLAPPED overlapped{};
  overlapped.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD n = 0;
  if (::ReadFile(device, text, sizeof text - 1, nullptr, &overlapped) ||
      ::GetLastError() == ERROR_IO_PENDING) {
    ::GetOverlappedResult(device, &overlapped, &n, TRUE);
  }
  ::CloseHandle(overlapped.hEvent);
  std::string line(text, n);
  // Cut at the first CR or LF; with neither, npos keeps the whole text.
  line = line.substr(0, line.find_first_of("\r\n"));
  return line;
}

HANDLE OpenPipe(const std::string& path) {
  // Two tries at most: a busy pipe waits up to 2000 ms for a free instance and is opened once
  // more, and any other error gives up at once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    HANDLE pipe = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (pipe != INVALID_HANDLE_VALUE) {
      // Message read mode makes each ReadFile return one whole message, giving one transfer per
      // emulator message.
      DWORD mode = PIPE_READMODE_MESSAGE;
      ::SetNamedPipeHandleState(pipe, &mode, nullptr, nullptr);
      return pipe;
    }
    if (::GetLastError() != ERROR_PIPE_BUSY || !::WaitNamedPipeA(path.c_str(), 2000)) {
      break;
    }
  }
  return INVALID_HANDLE_VALUE;
}

// The system's outcomes of a transfer given back by an abort, or by the
// pipe's time-out (GetOverlappedResult says ERROR_OPERATION_ABORTED and
// ERROR_SEM_TIMEOUT for them).
constexpr ULONG_PTR kStatusCancelled = 0xC0000120;
constexpr ULONG_PTR kStatusIoTimeout = 0xC00000B5;

struct HeldTransfer {
  LPOVERLAPPED overlapped;
  HANDLE abort;
  ULONG limit;  // milliseconds; 0: none
};

DWORD WINAPI GiveBackHeld(void* parameter) {
  // The record is copied and freed first, so this thread alone owns it; a limit of 0 waits for the
  // abort event only.
  const HeldTransfer transfer = *static_cast<HeldTransfer*>(parameter);
  delete static_cast<HeldTransfer*>(parameter);
  const bool aborted =
      ::WaitForSingleObject(transfer.abort, transfer.limit == 0 ? INFINITE : transfer.limit) ==
      WAIT_OBJECT_0;
  transfer.overlapped->Internal = aborted ? kStatusCancelled : kStatusIoTimeout;
  ::SetEvent(transfer.overlapped->hEvent);
  return 0;
}

// A transfer on a held pipe: pending until the pipe's time-out passes or
// the pipe is aborted, then given back with nothing moved, its outcome
// written before its event is set.
BOOL HoldTransfer(UCHAR pipeId, LPOVERLAPPED overlapped) {
  // One manual-reset event per pipe id, made on the first hold and kept for the process; resetting
  // it keeps an earlier abort from releasing this transfer at once.
  if (aborts[pipeId] == nullptr) {
    aborts[pipeId] = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  }
  ::ResetEvent(aborts[pipeId]);
  // Marked pending with nothing moved and its event cleared, so a wait on the OVERLAPPED lasts
  // until GiveBackHeld completes it.
  overlapped->Internal = STATUS_PENDING;
  overlapped->InternalHigh = 0;
  ::ResetEvent(overlapped->hEvent);
  // The time-out is read now: a PIPE_TRANSFER_TIMEOUT set later does not change this transfer.
  auto* transfer = new HeldTransfer{overlapped, aborts[pipeId], pipeTimeout[pipeId]};
  HANDLE thread = ::CreateThread(nullptr, 0, GiveBackHeld, transfer, 0, nullptr);
  if (thread == nullptr) {
    delete transfer;
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
  ::CloseHandle(thread);
  // FALSE with ERROR_IO_PENDING, the result of an overlapped transfer that has started and not yet
  // finished.
  return Fail(ERROR_IO_PENDING);
}

}  // namespace

extern "C" {

BOOL WINAPI WinUsb_Initialize(HANDLE device, PWINUSB_INTERFACE_HANDLE handle) {
  const std::string prefix = ReadPrefix(device);
  // The line must start with the named-pipe prefix \\.\pipe\; anything else is a device no
  // emulator announced.
  if (prefix.rfind("\\\\.\\pipe\\", 0) != 0) {
    return Fail(ERROR_NOT_SUPPORTED);  // no emulator's announcement
  }
  auto* interface = new Interface;
  interface->pipes = PipesOf(layoutForNext.load());
  interface->in = OpenPipe(prefix + "\\PIPE00");
  // PIPE02 is tried only when PIPE00 opened. The failed open's error is kept, and ERROR_SUCCESS
  // becomes ERROR_DEVICE_NOT_CONNECTED so that the caller always gets a reason.
  interface->out =
      interface->in == INVALID_HANDLE_VALUE ? INVALID_HANDLE_VALUE : OpenPipe(prefix + "\\PIPE02");
  if (interface->out == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (interface->in != INVALID_HANDLE_VALUE) {
      ::CloseHandle(interface->in);
    }
    delete interface;
    return Fail(error == ERROR_SUCCESS ? ERROR_DEVICE_NOT_CONNECTED : error);
  }
  *handle = interface;
  return TRUE;
}

// Closes both named pipes and deletes the interface; the handle is invalid after this.
BOOL WINAPI WinUsb_Free(WINUSB_INTERFACE_HANDLE handle) {
  Interface* interface = Of(handle);
  if (interface == nullptr) {
    return Fail(ERROR_INVALID_HANDLE);
  }
  ::CloseHandle(interface->in);
  ::CloseHandle(interface->out);
  delete interface;
  return TRUE;
}

BOOL WINAPI WinUsb_QueryInterfaceSettings(WINUSB_INTERFACE_HANDLE handle, UCHAR alternate,
                                          PUSB_INTERFACE_DESCRIPTOR descriptor) {
  // Only alternate setting 0 exists; its descriptor reports the layout's pipe count and class
  // 0xFF, vendor-specific in USB.
  if (alternate != 0) {
    return Fail(ERROR_NO_MORE_ITEMS);
  }
  *descriptor = USB_INTERFACE_DESCRIPTOR{};
  descriptor->bLength = sizeof *descriptor;
  descriptor->bDescriptorType = USB_INTERFACE_DESCRIPTOR_TYPE;
  descriptor->bNumEndpoints = static_cast<UCHAR>(Of(handle)->pipes.size());
  descriptor->bInterfaceClass = 0xFF;
  return TRUE;
}

BOOL WINAPI WinUsb_QueryPipe(WINUSB_INTERFACE_HANDLE handle, UCHAR alternate, UCHAR index,
                             PWINUSB_PIPE_INFORMATION information) {
  const Interface* interface = Of(handle);
  // An index walks the table in order, and one past the end ends enumeration: with kTwoPipes,
  // index 0 gives 0x03, 1 gives 0x84, and 2 fails with ERROR_NO_MORE_ITEMS.
  if (alternate != 0 || index >= interface->pipes.size()) {
    return Fail(ERROR_NO_MORE_ITEMS);
  }
  information->PipeType = interface->pipes[index].type;
  information->PipeId = interface->pipes[index].id;
  // Every pipe, interrupt ones included, reports 64-byte packets and no polling interval.
  information->MaximumPacketSize = 64;
  information->Interval = 0;
  return TRUE;
}

BOOL WINAPI WinUsb_SetPipePolicy(WINUSB_INTERFACE_HANDLE handle, UCHAR pipeId, ULONG policy,
                                 ULONG length, PVOID value) {
  if (Of(handle)->Pipe(pipeId) == nullptr) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  // Only a ULONG PIPE_TRANSFER_TIMEOUT is recorded, for ZqWinUsbDoublePipeTimeout and for held
  // transfers; other policies are accepted and ignored.
  if (policy == PIPE_TRANSFER_TIMEOUT && length == sizeof(ULONG)) {
    pipeTimeout[pipeId] = *static_cast<ULONG*>(value);
  }
  return TRUE;
}

BOOL WINAPI WinUsb_SetCurrentAlternateSetting(WINUSB_INTERFACE_HANDLE handle, UCHAR setting) {
  if (setting != 0) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  // Selecting setting 0 clears the halt of every id in this interface's table; the flags are per
  // id, not per interface.
  for (const PipeSpec& pipe : Of(handle)->pipes) {
    halted[pipe.id] = false;
  }
  return TRUE;
}

BOOL WINAPI WinUsb_ReadPipe(WINUSB_INTERFACE_HANDLE handle, UCHAR pipeId, PUCHAR buffer,
                            ULONG length, PULONG transferred, LPOVERLAPPED overlapped) {
  const Interface* interface = Of(handle);
  const PipeSpec* pipe = interface->Pipe(pipeId);
  // A read needs an IN route and an OVERLAPPED, because the named pipes are opened with
  // FILE_FLAG_OVERLAPPED.
  if (pipe == nullptr || pipe->route != Route::kIn || overlapped == nullptr) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  if (halted[pipeId]) {
    return Fail(ERROR_GEN_FAILURE);
  }
  if (transferred != nullptr) {
    *transferred = 0;
  }
  // The byte count comes later through WinUsb_GetOverlappedResult, so transferred is only zeroed
  // here; a pending read returns FALSE with ERROR_IO_PENDING, which AsDeviceError passes through
  // unchanged.
  if (::ReadFile(interface->in, buffer, length, nullptr, overlapped)) {
    return TRUE;
  }
  return Fail(AsDeviceError(::GetLastError()));
}

BOOL WINAPI WinUsb_WritePipe(WINUSB_INTERFACE_HANDLE handle, UCHAR pipeId, PUCHAR buffer,
                             ULONG length, PULONG transferred, LPOVERLAPPED overlapped) {
  const Interface* interface = Of(handle);
  const PipeSpec* pipe = interface->Pipe(pipeId);
  // Writes are allowed on kOut and kNowhere pipes.
  if (pipe == nullptr || pipe->route == Route::kIn || overlapped == nullptr) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  if (halted[pipeId]) {
    return Fail(ERROR_GEN_FAILURE);
  }
  if (transferred != nullptr) {
    *transferred = 0;
  }
  // The hold is checked before the route, so a held kNowhere pipe also pends.
  if (held[pipeId]) {
    return HoldTransfer(pipeId, overlapped);
  }
  if (pipe->route == Route::kNowhere) {
    // The console's own pipe takes the packet and does nothing with it.
    overlapped->Internal = 0;
    // Internal 0 means success and InternalHigh holds the full length, so the result reports every
    // byte written while PIPE02 is never touched.
    overlapped->InternalHigh = length;
    ::SetEvent(overlapped->hEvent);
    return TRUE;
  }
  if (::WriteFile(interface->out, buffer, length, nullptr, overlapped)) {
    return TRUE;
  }
  return Fail(AsDeviceError(::GetLastError()));
}

BOOL WINAPI WinUsb_AbortPipe(WINUSB_INTERFACE_HANDLE handle, UCHAR pipeId) {
  const Interface* interface = Of(handle);
  const PipeSpec* pipe = interface->Pipe(pipeId);
  if (pipe == nullptr) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  // CancelIoEx with no OVERLAPPED cancels all of the process's pending I/O on that direction's
  // named-pipe handle; a kNowhere pipe has none.
  if (pipe->route != Route::kNowhere) {
    ::CancelIoEx(pipe->route == Route::kIn ? interface->in : interface->out, nullptr);
  }
  // Releases a held transfer; the event stays set until the next hold on this id resets it.
  if (aborts[pipeId] != nullptr) {
    ::SetEvent(aborts[pipeId]);
  }
  return TRUE;
}

BOOL WINAPI WinUsb_ResetPipe(WINUSB_INTERFACE_HANDLE handle, UCHAR pipeId) {
  if (Of(handle)->Pipe(pipeId) == nullptr) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  // A reset clears the halt and is counted, which ZqWinUsbDoubleResets reports.
  halted[pipeId] = false;
  ++resets[pipeId];
  return TRUE;
}

BOOL WINAPI WinUsb_FlushPipe(WINUSB_INTERFACE_HANDLE handle, UCHAR pipeId) {
  return Of(handle)->Pipe(pipeId) != nullptr ? TRUE : Fail(ERROR_INVALID_PARAMETER);
}

BOOL WINAPI WinUsb_GetOverlappedResult(WINUSB_INTERFACE_HANDLE handle, LPOVERLAPPED overlapped,
                                       LPDWORD transferred, BOOL wait) {
  if (::GetOverlappedResult(Of(handle)->in, overlapped, transferred, wait)) {
    return TRUE;
  }
  // Named-pipe errors at completion are mapped the same way as in the transfer calls.
  return Fail(AsDeviceError(::GetLastError()));
}

void ZqWinUsbDoubleSetLayout(int layout) {
  layoutForNext = layout;
}

void ZqWinUsbDoubleHalt(unsigned char pipeId) {
  halted[pipeId] = true;
}

unsigned long ZqWinUsbDoublePipeTimeout(unsigned char pipeId) {
  return pipeTimeout[pipeId];
}

unsigned ZqWinUsbDoubleResets(unsigned char pipeId) {
  return resets[pipeId];
}

// Any nonzero value holds. Clearing a hold does not release a transfer already pending; only its
// time-out or an abort does.
void ZqWinUsbDoubleHold(unsigned char pipeId, int hold) {
  held[pipeId] = hold != 0;
}

}  // extern "C"
