// A card mounted by another zq61-cli: connecting names the mount.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "link/link_session.h"
#include "operations/device_operations.h"
#include "platform/directory_transport.h"
#include "platform/mount_notice.h"
#include "support/environment.h"
#include "support/fake_user_interface.h"
#include "support/temp_dir.h"

namespace zq {
namespace {

TEST(MountedConsole, ConnectSaysTheCardIsMountedWithoutWaitingForTheConsole) {
  test::TempDir devices;
  test::TempDir empty;
  LinkSession link(std::make_shared<DirectoryTransport>(empty.Path()));
  test::FakeUserInterface ui;
  DeviceOperations ops(link, ui);
  const char* before = std::getenv("ZQ61_DEVICE_DIR");
  const std::string kept = before != nullptr ? before : "";
  test::SetEnvironment("ZQ61_DEVICE_DIR", devices.Path().c_str());
  // A notice of a mount whose process still runs (pid 1 always does) ...
  std::ofstream(MountNoticePath(devices.Path())) << "1\n/home/me/card\n";
  EXPECT_FALSE(ops.ConnectDevice());
  EXPECT_EQ(ui.Messages(),
            (std::vector<std::string>{"ZQ61 is in use: its card is mounted at /home/me/card "
                                      "(zq61-cli umount ends the mount)"}));
  // ... and of one that was killed: the connect goes on as usual.
  std::ofstream(MountNoticePath(devices.Path())) << "999999999\n/home/me/card\n";
  EXPECT_FALSE(ops.ConnectDevice());
  EXPECT_EQ(ui.Messages().back(), "failed to open USB port");
  if (before != nullptr) {
    test::SetEnvironment("ZQ61_DEVICE_DIR", kept.c_str());
  } else {
    test::SetEnvironment("ZQ61_DEVICE_DIR", nullptr);
  }
}

}  // namespace
}  // namespace zq
