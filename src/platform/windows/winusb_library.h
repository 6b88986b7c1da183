#pragma once

#include "platform/windows/windows_api.h"
// clang-format off: WinUSB's header needs windows.h first.
#include <winusb.h>
// clang-format on

namespace zq {

// The system's generic USB driver's user-mode library, winusb.dll, loaded
// when first asked for and kept for the whole run. It is loaded at run time
// so that the programs link nothing new and still start on a system
// without it. Under Wine a test double of the same name stands in for it.
struct WinUsbLibrary {
  decltype(&::WinUsb_Initialize) Initialize = nullptr;
  decltype(&::WinUsb_Free) Free = nullptr;
  decltype(&::WinUsb_QueryInterfaceSettings) QueryInterfaceSettings = nullptr;
  decltype(&::WinUsb_QueryPipe) QueryPipe = nullptr;
  decltype(&::WinUsb_SetPipePolicy) SetPipePolicy = nullptr;
  decltype(&::WinUsb_SetCurrentAlternateSetting) SetCurrentAlternateSetting = nullptr;
  decltype(&::WinUsb_ReadPipe) ReadPipe = nullptr;
  decltype(&::WinUsb_WritePipe) WritePipe = nullptr;
  decltype(&::WinUsb_AbortPipe) AbortPipe = nullptr;
  decltype(&::WinUsb_ResetPipe) ResetPipe = nullptr;
  decltype(&::WinUsb_GetOverlappedResult) GetOverlappedResult = nullptr;
  HMODULE module = nullptr;

  // The loaded library with every function this program calls; nullptr
  // when winusb.dll is missing or lacks one of them.
  static const WinUsbLibrary* Get();
};

}  // namespace zq
