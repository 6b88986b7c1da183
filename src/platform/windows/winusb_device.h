#pragma once

#include <memory>
#include <string>

#include "platform/usb_candidate.h"

namespace zq {

struct WinUsbLibrary;
class WinUsbEndpoint;

// A console bound to WinUSB, opened: its device path opened with CreateFile
// (overlapped) and handed to WinUsb_Initialize, the interface's pipes
// chosen at the console driver's positions, the first alternate setting
// selected again (a new session for the console) and a write time-out set
// on the OUT pipe. Both pipe endpoints share it (WinUSB lets one handle
// hold a device); the last one to go closes it.
class WinUsbConsoleDevice {
 public:
  // nullptr when it does not open, with GetLastError's value in `error`
  // (ERROR_NOT_SUPPORTED: the interface has no pipes of the console's
  // shape). `pipesLine` names the pipes chosen.
  static std::shared_ptr<WinUsbConsoleDevice> Open(const WinUsbLibrary& library,
                                                   const std::string& path, std::string& pipesLine,
                                                   unsigned long& error);
  ~WinUsbConsoleDevice();
  WinUsbConsoleDevice(const WinUsbConsoleDevice&) = delete;
  WinUsbConsoleDevice& operator=(const WinUsbConsoleDevice&) = delete;

  const std::string& Path() const { return path_; }
  const ConsolePipes& Pipes() const { return pipes_; }
  const WinUsbLibrary& Library() const { return library_; }
  void* Interface() const { return interface_; }
  // The host-to-console pipe while it is open: the IN pipe settles its
  // written-behind packet before it waits for a reply.
  WinUsbEndpoint* Writer() const { return writer_; }
  void SetWriter(WinUsbEndpoint* writer) { writer_ = writer; }

  // How long the OUT pipe gives the console to take a packet.
  static constexpr unsigned long kWriteTimeoutMs = 5000;

 private:
  WinUsbConsoleDevice(const WinUsbLibrary& library, std::string path, void* file, void* interface,
                      ConsolePipes pipes)
      : library_(library),
        path_(std::move(path)),
        file_(file),
        interface_(interface),
        pipes_(pipes) {}

  const WinUsbLibrary& library_;
  std::string path_;
  void* file_;
  void* interface_;
  ConsolePipes pipes_;
  WinUsbEndpoint* writer_ = nullptr;
};

}  // namespace zq
