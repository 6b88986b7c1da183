#pragma once

#include <filesystem>
#include <memory>

#include "platform/search_transport.h"

namespace zq::test {

// The transport the harness's sessions reach the in-process console with,
// silent: its device directory's endpoints, or on Windows, when
// ZQ61_TEST_TRANSPORT is "winusb", the WinUSB transport over the test
// double of winusb.dll (whose device is the console's announcement).
std::shared_ptr<SearchTransport> MakeTestTransport(const std::filesystem::path& deviceDir);

// Whether the harness's sessions go through WinUSB.
bool TestTransportIsWinUsb();

}  // namespace zq::test
