/*
 * Builds the Windows console transport from the chosen kind of search. The driver-interface search
 * comes before the WinUSB search. MakeConsoleTransport uses both unless the choice is kDirectory
 * and appends the device-folder search unless it is kUsb. It then hands the list and the
 * diagnostic sink to a SearchTransport.
 */
#include "platform/transport_choice.h"

#include "platform/device_directory.h"
#include "platform/directory_transport.h"
#include "platform/windows/usb_search_order.h"

namespace zq {

std::vector<std::shared_ptr<DeviceSearch>> UsbSearchesInOrder(
    SetupApiSearch::Enumeration driverInterfaces, WinUsbSearch::Listing winUsbDevices) {
  return {std::make_shared<SetupApiSearch>(std::move(driverInterfaces)),
          std::make_shared<WinUsbSearch>(std::move(winUsbDevices))};
}

ConsoleTransport MakeConsoleTransport(TransportChoice choice, DiagnosticLines::Sink sink) {
  ConsoleTransport result;
  std::vector<std::shared_ptr<DeviceSearch>> searches;
  if (choice != TransportChoice::kDirectory) {
    searches = UsbSearchesInOrder();
  }
  // Any other choice keeps both kinds, the USB searches first.
  if (choice != TransportChoice::kUsb) {
    searches.push_back(std::make_shared<DirectorySearch>(DefaultDeviceDirectory()));
  }
  result.transport = std::make_shared<SearchTransport>(std::move(searches), std::move(sink));
  return result;
}

}  // namespace zq
