/*
 * Builds the console transport for a choice: a USB search, a device-directory search, or both,
 * tried in that order.
 */
#include "platform/transport_choice.h"

#include "platform/device_directory.h"
#include "platform/directory_transport.h"
#include "platform/usb/usb_transport.h"

namespace zq {

ConsoleTransport MakeConsoleTransport(TransportChoice choice, DiagnosticLines::Sink sink) {
  ConsoleTransport result;
  std::vector<std::shared_ptr<DeviceSearch>> searches;
  if (choice != TransportChoice::kDirectory) {
    // The USB search is also kept in result.usb for the caller; with kDirectory it stays empty.
    result.usb = std::make_shared<UsbSearch>();
    searches.push_back(result.usb);
  }
  if (choice != TransportChoice::kUsb) {
    searches.push_back(std::make_shared<DirectorySearch>(DefaultDeviceDirectory()));
  }
  result.transport = std::make_shared<SearchTransport>(std::move(searches), std::move(sink));
  return result;
}

}  // namespace zq
