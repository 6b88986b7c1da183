// A host that stops inside a block, over the device directory's sockets: the
// console never takes the block's data for a command.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "emulator/console.h"
#include "link/link_session.h"
#include "support/emulated_console.h"

namespace zq::emu {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(AbandonedBlockTest, APausedPutEndsTheSessionAndLeavesTheCardAsItWas) {
  test::EmulatedConsole console;  // its console gives up a block after 300 ms
  std::ofstream(console.CardDir() / "GAME" / "PRECIOUS.TXT") << "keep";
  auto session = console.Connected();
  // Every data packet would format the card if it were read as a command.
  std::vector<std::uint8_t> data(64 * 1024, 0);
  for (std::size_t at = 0; at < data.size(); at += 256) {
    data[at] = 0x80;
  }
  const Status s =
      session->SendFile(data, "zq:\\zqetc\\", "EVIL.BIN", nullptr, [](const TransferProgress& p) {
        if (p.done == 4096) {
          std::this_thread::sleep_for(600ms);  // a paused host
        }
        return status::kGoOn;
      });
  EXPECT_TRUE(s == status::kIoFailed || s == status::kTimedOut) << s;
  EXPECT_FALSE(session->IsConnected());
  for (const char* folder : kStandardFolders) {
    EXPECT_TRUE(fs::is_directory(console.CardDir() / folder)) << folder;
  }
  EXPECT_TRUE(fs::exists(console.CardDir() / "GAME" / "PRECIOUS.TXT"));
  EXPECT_FALSE(fs::exists(console.CardDir() / "ZQETC" / "EVIL.BIN"));
  ASSERT_EQ(session->Connect(), status::kOk);
  std::uint32_t total = 0, used = 0, free = 0;
  EXPECT_EQ(session->QueryDiskInfo(total, used, free), status::kOk);
  EXPECT_EQ(total, 16u * 1024 * 1024);
}

TEST(AbandonedBlockTest, ACommandRightAfterAStopInsideABlockIsServed) {
  test::EmulatedConsole console;
  auto session = console.Connected();
  std::vector<std::uint8_t> data(8192, 0);
  data[1024] = 0x80;  // the packet after the stop, were it sent
  EXPECT_EQ(session->SendFile(data, "zq:\\game\\", "HALF.BIN", nullptr,
                              [](const TransferProgress& p) {
                                return p.done == 1024 ? status::kStopped : status::kGoOn;
                              }),
            status::kStopped);
  // At once, well inside the console's patience for the block.
  EXPECT_EQ(session->CreateFolder("zq:\\game\\NEW"), status::kOk);
  EXPECT_TRUE(fs::is_directory(console.CardDir() / "GAME" / "NEW"));
  EXPECT_FALSE(fs::exists(console.CardDir() / "GAME" / "HALF.BIN"));
  EXPECT_TRUE(session->IsConnected());
}

TEST(AbandonedBlockTest, AHostPausedForSecondsGoesOnWhereItWas) {
  test::ConsoleOptions options;
  options.blockGap = ConsoleConfig{}.blockGap;  // the console's own patience
  test::EmulatedConsole console(options);
  auto session = console.Connected();
  std::vector<std::uint8_t> data(64 * 1024);
  for (std::size_t i = 0; i < data.size(); ++i) {
    data[i] = static_cast<std::uint8_t>(i * 13);
  }
  const Status s =
      session->SendFile(data, "zq:\\game\\", "PAUSED.BIN", nullptr, [](const TransferProgress& p) {
        if (p.done == 4096) {
          std::this_thread::sleep_for(3s);  // a stopped process, a suspended laptop
        }
        return status::kGoOn;
      });
  EXPECT_EQ(s, status::kOk);
  std::ifstream in(console.CardDir() / "GAME" / "PAUSED.BIN", std::ios::binary);
  const std::vector<std::uint8_t> back{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(back, data);
}

// A host that stops inside a block and opens a fresh session is served at
// once: what it had written ahead into the pipe (about 16 KiB here, half a
// second of this line) is no line's load any more.
TEST(AbandonedBlockTest, AHostThatLeftIsNotKeptWaitingByWhatItWroteAhead) {
  test::ConsoleOptions options;
  options.speedKiBPerSecond = 32;
  test::EmulatedConsole console(options);
  auto session = console.Connected();
  const std::vector<std::uint8_t> data(256 * 1024, 7);
  EXPECT_EQ(session->SendFile(data, "zq:\\game\\", "AHEAD.BIN", nullptr,
                              [](const TransferProgress& p) {
                                return p.done < 48 * 1024 ? status::kGoOn : status::kStopped;
                              }),
            status::kStopped);
  const auto stopped = std::chrono::steady_clock::now();
  EXPECT_EQ(session->CreateFolder("zq:\\game\\NEW"), status::kOk);
  EXPECT_LT(std::chrono::steady_clock::now() - stopped, 300ms);
  EXPECT_FALSE(fs::exists(console.CardDir() / "GAME" / "AHEAD.BIN"));
}

}  // namespace
}  // namespace zq::emu
