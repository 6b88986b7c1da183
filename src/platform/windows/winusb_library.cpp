/*
 * Loads winusb.dll once per process and binds every WinUSB export the program calls into one
 * static WinUsbLibrary. Get runs Load under std::call_once, so callers racing on first use share
 * one attempt. Every later call returns the same pointer, or nullptr for good if the load or any
 * binding failed.
 */
#include "platform/windows/winusb_library.h"

#include <mutex>

namespace zq {
namespace {

// Casting through void* turns the generic FARPROC into the field's exact pointer type; a missing
// export leaves the field null and gives false.
template <typename Function>
bool Bind(HMODULE module, const char* name, Function& function) {
  // GetProcAddress gives a generic function pointer; the named export has
  // the declared type.
  function = reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
  return function != nullptr;
}

const WinUsbLibrary* Load() {
  static WinUsbLibrary library;
  HMODULE module = ::LoadLibraryW(L"winusb.dll");
  if (module == nullptr) {
    return nullptr;
  }
  library.module = module;
  // The && chain stops at the first missing export and leaves later fields null; the whole table
  // is then withheld, so no caller ever sees one partly bound.
  const bool all =
      Bind(module, "WinUsb_Initialize", library.Initialize) &&
      Bind(module, "WinUsb_Free", library.Free) &&
      Bind(module, "WinUsb_QueryInterfaceSettings", library.QueryInterfaceSettings) &&
      Bind(module, "WinUsb_QueryPipe", library.QueryPipe) &&
      Bind(module, "WinUsb_SetPipePolicy", library.SetPipePolicy) &&
      Bind(module, "WinUsb_SetCurrentAlternateSetting", library.SetCurrentAlternateSetting) &&
      Bind(module, "WinUsb_ReadPipe", library.ReadPipe) &&
      Bind(module, "WinUsb_WritePipe", library.WritePipe) &&
      Bind(module, "WinUsb_AbortPipe", library.AbortPipe) &&
      Bind(module, "WinUsb_ResetPipe", library.ResetPipe) &&
      Bind(module, "WinUsb_GetOverlappedResult", library.GetOverlappedResult);
  return all ? &library : nullptr;
}

}  // namespace

const WinUsbLibrary* WinUsbLibrary::Get() {
  static std::once_flag once;
  static const WinUsbLibrary* loaded = nullptr;
  std::call_once(once, [] { loaded = Load(); });
  return loaded;
}

}  // namespace zq
