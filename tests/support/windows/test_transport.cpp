/*
 * Builds the transport that the harness's sessions use to reach the emulated console. The exact
 * value "winusb" in ZQ61_TEST_TRANSPORT selects a WinUSB search over the double. Any other value,
 * or none, selects the device directory's endpoints.
 */
#include "support/test_transport.h"

#include <cstdlib>
#include <string_view>

#include "platform/device_directory.h"
#include "platform/directory_transport.h"
#include "platform/utf8_path.h"
#include "platform/windows/winusb_search.h"
#include "support/windows/winusb_double.h"

namespace zq::test {

bool TestTransportIsWinUsb() {
  const char* choice = std::getenv("ZQ61_TEST_TRANSPORT");
  return choice != nullptr && std::string_view(choice) == "winusb";
}

std::shared_ptr<SearchTransport> MakeTestTransport(const std::filesystem::path& deviceDir) {
  std::shared_ptr<SearchTransport> transport;
  if (TestTransportIsWinUsb()) {
    transport = std::make_shared<SearchTransport>(
        std::vector<std::shared_ptr<DeviceSearch>>{WinUsbDoubleSearch(deviceDir)});
  } else {
    transport = std::make_shared<DirectoryTransport>(deviceDir);
  }
  // Diagnostics are switched off for both kinds of transport, after construction, so test output
  // carries none.
  transport->SetDiagnostics(false);
  return transport;
}

}  // namespace zq::test
