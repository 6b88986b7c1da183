// The emulated console on Windows, over its named pipes: the host's probes
// and pipe pairs, the link's commands and transfers, a fault, and the
// announcement that goes with the console.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "emulator/console.h"
#include "link/link_session.h"
#include "link/wire_codes.h"
#include "platform/device_directory.h"
#include "platform/windows/windows_api.h"
#include "support/emulated_console.h"

namespace zq::emu {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

HANDLE OpenPipe(const std::string& path) {
  return ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
}

TEST(ConsolePipesTest, ProbesAreDroppedAndEachPipePairIsOneSession) {
  test::EmulatedConsole console;
  const std::string prefix = console.Console().DevicePath();
  std::string announced;
  std::getline(std::ifstream(console.DeviceDir() / "console0" / kInterfacePipeFile), announced);
  EXPECT_EQ(announced, prefix);

  // A probe, the host's read pipe, another probe, then the write pipe.
  ::CloseHandle(OpenPipe(prefix + "\\PIPE00"));
  HANDLE in = OpenPipe(prefix + "\\PIPE00");
  ::CloseHandle(OpenPipe(prefix + "\\PIPE00"));
  HANDLE out = OpenPipe(prefix + "\\PIPE02");
  ASSERT_NE(in, INVALID_HANDLE_VALUE);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  DWORD mode = PIPE_READMODE_MESSAGE;
  ASSERT_TRUE(::SetNamedPipeHandleState(in, &mode, nullptr, nullptr));
  std::uint8_t packet[256] = {wire::cmd::kDiskInfo};
  DWORD moved = 0;
  ASSERT_TRUE(::WriteFile(out, packet, sizeof packet, &moved, nullptr));
  std::uint8_t reply[300] = {};
  ASSERT_TRUE(::ReadFile(in, reply, sizeof reply, &moved, nullptr));
  EXPECT_EQ(moved, 256u);
  EXPECT_EQ(reply[0], 0x21);
  // A host that disappears without the leave packet lets the next one in.
  ::CloseHandle(out);
  ::CloseHandle(in);
  auto session = console.Connected();
  EXPECT_TRUE(session->IsConnected());
  EXPECT_EQ(console.Console().SessionsEnded(), 1);
}

TEST(ConsolePipesTest, TheLinkListsSendsAndReceivesOverNamedPipes) {
  test::EmulatedConsole console;
  auto session = console.Connected();
  ASSERT_TRUE(session->IsConnected());
  std::uint32_t total = 0, used = 0, free = 0;
  EXPECT_EQ(session->QueryDiskInfo(total, used, free), status::kOk);
  EXPECT_EQ(total, 16u * 1024 * 1024);

  std::vector<std::uint8_t> data(70000);
  for (std::size_t i = 0; i < data.size(); ++i) {
    data[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  }
  ASSERT_EQ(session->SendFile(data, "zq:\\GAME\\", "DATA.BIN", nullptr, nullptr), status::kOk);
  EntryList entries;
  ASSERT_EQ(session->ListFolder(entries, "zq:\\GAME\\", ListMode::Full), status::kOk);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "DATA.BIN");
  EXPECT_EQ(entries[0].size, data.size());
  std::vector<std::uint8_t> back;
  ASSERT_EQ(session->ReceiveFile("zq:\\GAME\\DATA.BIN", "DATA.BIN", back, nullptr, nullptr),
            status::kOk);
  EXPECT_EQ(back, data);
  EXPECT_EQ(session->Disconnect(), status::kOk);
  EXPECT_TRUE(console.Console().WaitReceived(1, 2000ms));
}

TEST(ConsolePipesTest, AReplyThatNeverComesTimesOutAndTheNextCommandIsServed) {
  test::EmulatedConsole console;
  auto session = console.Connected(std::chrono::milliseconds(20));
  console.Console().AddFault(Fault::NoReply(wire::cmd::kDiskInfo, 0));
  std::uint32_t total = 0, used = 0, free = 0;
  EXPECT_EQ(session->QueryDiskInfo(total, used, free), status::kTimedOut);
  EXPECT_FALSE(session->IsConnected());
  session->SetTiming(LinkTiming{test::EmulatedConsole::kRoomySecond});
  EXPECT_EQ(session->QueryDiskInfo(total, used, free), status::kOk);
  EXPECT_EQ(total, 16u * 1024 * 1024);
}

TEST(ConsolePipesTest, EveryHostOfManyInARowIsServed) {
  // A host that connects right after another left: a connection the
  // system reports while the console looks at it must be taken, never
  // mistaken for a failed one and closed (seen once in some tens of
  // connections under Wine).
  test::EmulatedConsole console;
  for (int i = 0; i < 200; ++i) {
    auto session = console.MakeSession();
    ASSERT_EQ(session->Connect(), status::kOk) << "connection " << i;
    ASSERT_EQ(session->Disconnect(), status::kOk) << "connection " << i;
  }
}

TEST(ConsolePipesTest, TwoConsolesOfOneProcessHaveTheirOwnPipes) {
  test::EmulatedConsole first;
  test::EmulatedConsole second;
  EXPECT_NE(first.Console().DevicePath(), second.Console().DevicePath());
  EXPECT_TRUE(first.Connected()->IsConnected());
  EXPECT_TRUE(second.Connected()->IsConnected());
}

}  // namespace
}  // namespace zq::emu
