/*
 * Opens a named pipe on the first device any of its searches finds. Searches are tried in the
 * given order, and each step is logged to the diagnostic lines.
 */
#include "platform/search_transport.h"

namespace zq {

SearchTransport::SearchTransport(std::vector<std::shared_ptr<DeviceSearch>> searches,
                                 DiagnosticLines::Sink sink)
    : searches_(std::move(searches)), lines_(std::move(sink)) {}

std::unique_ptr<Endpoint> SearchTransport::OpenPipe(std::string_view pipeName) {
  std::unique_ptr<FoundDevice> device;
  for (const auto& search : searches_) {
    // Stops at the first search that yields a device; later searches are not run.
    if ((device = search->FindDevice(lines_))) {
      break;
    }
  }
  if (!device) {
    lines_.Print("Failed to GetUsbDeviceFileName\n");
    return nullptr;
  }
  const std::string name = device->PipePath(pipeName);
  lines_.Print("completeDeviceName = (" + name + ")\n");
  int error = 0;
  auto endpoint = device->OpenPipe(pipeName, error);
  if (!endpoint) {
    // error is whatever the device's OpenPipe reported, such as a positive errno from a directory
    // device.
    lines_.Print("Failed to open (" + name + ") = " + std::to_string(error));
    return nullptr;
  }
  lines_.Print("Opened successfully.\n");
  return endpoint;
}

}  // namespace zq
