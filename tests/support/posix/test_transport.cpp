/*
 * Gives tests a directory-backed transport over deviceDir with diagnostics turned off, and reports
 * that the test transport here is not WinUSB.
 */
#include "support/test_transport.h"

#include "platform/directory_transport.h"

namespace zq::test {

std::shared_ptr<SearchTransport> MakeTestTransport(const std::filesystem::path& deviceDir) {
  auto transport = std::make_shared<DirectoryTransport>(deviceDir);
  transport->SetDiagnostics(false);
  return transport;
}

bool TestTransportIsWinUsb() {
  return false;
}

}  // namespace zq::test
