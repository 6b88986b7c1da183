// Over a real USB stack, at the guest's bus speed: a reply that comes after
// the host's time-out answers no later command, in the same session or in
// the next run; a cable pulled during a receive leaves the link not
// connected; a console another program holds is named as held.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "cli/cli_process.h"
#include "link/link_session.h"
#include "link/wire_codes.h"
#include "operations/console_hints.h"
#include "platform/usb/usb_ids.h"
#include "platform/usb/usb_listing.h"
#include "usb/usb_gadget.h"

namespace zq::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(UsbLateReplyTest, AReplyAfterTheTimeOutAnswersNoLaterCommandOfTheSession) {
  UsbGadget gadget({"--fault", "late:0x20:0:60"});  // 6 s late; the host waits 5 s
  ASSERT_TRUE(gadget.Ready());
  auto link = UsbSession();
  ASSERT_EQ(link->Connect(), status::kOk);
  std::uint32_t total = 0, used = 0, free = 0;
  EXPECT_EQ(link->QueryDiskInfo(total, used, free), status::kTimedOut);
  // At once, while the late reply is still on its way.
  std::array<std::uint8_t, wire::kIdentificationSize> id{};
  ASSERT_EQ(link->Query(2, id), status::kOk);
  EXPECT_EQ(id[wire::kFirmwareMajorOffset], 2);
  EXPECT_EQ(id[0], 'Z');
  std::this_thread::sleep_for(1500ms);  // the late reply's moment has passed
  EXPECT_EQ(link->QueryDiskInfo(total, used, free), status::kOk);
  EXPECT_EQ(total, 16u * 1024 * 1024);
  EXPECT_EQ(link->CreateFolder("zq:\\GAME\\A"), status::kOk);
  ASSERT_EQ(link->Connect(), status::kOk);
  EXPECT_EQ(link->FirmwareMajor(), 2);
  EXPECT_EQ(link->BlockSize(), LinkSession::kLargeBlock);
  EXPECT_TRUE(fs::is_directory(gadget.Card() / "GAME" / "A"));
}

TEST(UsbLateReplyTest, AReplyAfterTheTimeOutAnswersNothingInTheNextRun) {
  ::unsetenv("ZQ61_TRANSPORT");
  UsbGadget gadget({"--fault", "late:0x20:0:100"});  // 10 s late
  ASSERT_TRUE(gadget.Ready());
  const fs::path noDevices = gadget.Root() / "dev";
  fs::create_directories(noDevices);
  const CliRun first = RunCli({"df"}, noDevices);
  EXPECT_NE(first.exitStatus, 0);
  EXPECT_NE(first.err.find("timed out"), std::string::npos) << first.err;
  const CliRun second = RunCli({"info"}, noDevices);
  EXPECT_EQ(second.exitStatus, 0) << second.err;
  EXPECT_NE(second.out.find("firmware:       2.0\n"), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("block size:     262144 bytes\n"), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("total:          16777216 bytes"), std::string::npos) << second.out;
  EXPECT_EQ(second.out.find("identification: 21"), std::string::npos) << second.out;
}

TEST(UsbLateReplyTest, ACablePulledDuringAReceiveLeavesTheLinkNotConnected) {
  UsbGadget gadget;
  ASSERT_TRUE(gadget.Ready());
  std::ofstream(gadget.Card() / "GAME" / "BIG.BIN", std::ios::binary)
      << std::string(512 * 1024, 'b');
  auto link = UsbSession();
  ASSERT_EQ(link->Connect(), status::kOk);
  std::thread pull;
  int packets = 0;
  const PacketCallback puller = [&](const TransferProgress&) {
    if (++packets == 20) {
      pull = std::thread([&gadget] { gadget.Unplug(); });  // while transfers are in flight
    }
    return status::kGoOn;
  };
  std::vector<std::uint8_t> back;
  const Status s = link->ReceiveFile("zq:\\GAME\\BIG.BIN", "BIG.BIN", back, nullptr, puller);
  if (pull.joinable()) {
    pull.join();
  }
  EXPECT_EQ(s, status::kIoFailed);
  EXPECT_FALSE(link->IsConnected());
  EXPECT_TRUE(link->ConsoleLeft());
  EXPECT_TRUE(back.empty());
}

TEST(UsbLateReplyTest, AConsoleAnotherProgramHoldsIsNamedAsHeld) {
  ::unsetenv("ZQ61_TRANSPORT");
  UsbGadget gadget;
  ASSERT_TRUE(gadget.Ready());
  auto holder = UsbSession();
  ASSERT_EQ(holder->Connect(), status::kOk);  // this process holds the interface
  const fs::path noDevices = gadget.Root() / "dev";
  fs::create_directories(noDevices);
  const CliRun info = RunCli({"info"}, noDevices);
  EXPECT_NE(info.exitStatus, 0);
  EXPECT_NE(info.err.find("failed to open USB port"), std::string::npos) << info.err;
  EXPECT_NE(info.err.find("(1209:0005) is a console another program holds: close that program\n"),
            std::string::npos)
      << info.err;
  // The window's hint under the same message.
  std::string error;
  const std::string hints = NoConsoleHints(ListUsbCandidates(ConsoleUsbIds(), error));
  EXPECT_NE(hints.find("is a console another program holds"), std::string::npos) << hints;
}

}  // namespace
}  // namespace zq::test
