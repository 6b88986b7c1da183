#include "platform/transport_choice.h"

#include "platform/device_directory.h"
#include "platform/directory_transport.h"
#include "platform/windows/setupapi_search.h"
#include "platform/windows/winusb_search.h"

namespace zq {

ConsoleTransport MakeConsoleTransport(TransportChoice choice, DiagnosticLines::Sink sink) {
  ConsoleTransport result;
  std::vector<std::shared_ptr<DeviceSearch>> searches;
  if (choice != TransportChoice::kDirectory) {
    // The console driver's own interface first, then a console bound to
    // WinUSB (the driver does not install on 64-bit Windows 10 and 11).
    searches.push_back(std::make_shared<SetupApiSearch>());
    searches.push_back(std::make_shared<WinUsbSearch>());
  }
  if (choice != TransportChoice::kUsb) {
    searches.push_back(std::make_shared<DirectorySearch>(DefaultDeviceDirectory()));
  }
  result.transport = std::make_shared<SearchTransport>(std::move(searches), std::move(sink));
  return result;
}

}  // namespace zq
