// The emulated console over its real endpoints: sessions, names, speed, exit.
#include "emulator/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "link/link_session.h"
#include "platform/directory_transport.h"
#include "platform/posix/socket_endpoint.h"
#include "support/emulated_console.h"

// The process environment is handed to posix_spawn, so the spawned emulator inherits it.
extern char** environ;

namespace zq::emu {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Sends one 256-byte packet holding `code` and reads one reply.
std::vector<std::uint8_t> Ask(int out, int in, std::uint8_t code) {
  // Only the first byte is set; the other 255 bytes of the packet are zero.
  std::uint8_t packet[256] = {code};
  // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE and killing the test; a short or failed
  // send only fails the expectation.
  EXPECT_EQ(::send(out, packet, sizeof packet, MSG_NOSIGNAL), 256);
  // The buffer is larger than one packet, so a reply longer than 256 bytes shows in the returned
  // size instead of being cut to exactly 256.
  std::vector<std::uint8_t> reply(300);
  pollfd p{in, POLLIN, 0};
  // Waits at most 2000 ms; if no reply arrives, the result is empty.
  if (::poll(&p, 1, 2000) != 1) {
    return {};
  }
  // A failed recv returns -1, which is clamped to 0 so the reply becomes empty instead of a huge
  // resize.
  reply.resize(static_cast<std::size_t>(std::max<ssize_t>(0, ::recv(in, reply.data(), 300, 0))));
  return reply;
}

TEST(ConsoleTest, ProbesAreDroppedAndEachPipePairIsOneSession) {
  test::EmulatedConsole console;
  const fs::path dir = console.DeviceDir() / "console0";
  // A probe, the host's read pipe, another probe, then the write pipe.
  ::close(ConnectSeqpacket(dir / "PIPE00"));
  // This second PIPE00 connection is kept as the host's read side. The console has to drop the
  // probe before and after it and pair it with the PIPE02 that follows.
  const int in = ConnectSeqpacket(dir / "PIPE00");
  ::close(ConnectSeqpacket(dir / "PIPE00"));
  const int out = ConnectSeqpacket(dir / "PIPE02");
  ASSERT_GE(in, 0);
  ASSERT_GE(out, 0);
  // The command goes out on PIPE02 and its reply is read from PIPE00.
  const auto reply = Ask(out, in, 0x20);
  ASSERT_EQ(reply.size(), 256u);
  EXPECT_EQ(reply[0], 0x21);
  // A host that disappears without the leave packet lets the next one in.
  ::close(out);
  ::close(in);
  // The next host must get a working session, and the console must count the abandoned one as
  // ended.
  auto session = console.Connected();
  EXPECT_TRUE(session->IsConnected());
  EXPECT_EQ(console.Console().SessionsEnded(), 1);
}

TEST(ConsoleTest, EveryHostOfManyInARowIsServed) {
  // Each connect is a probe of PIPE00, PIPE00, another probe, then PIPE02.
  // A console that empties its PIPE00 queue before it looks at PIPE02 may
  // take a PIPE02 whose PIPE00 came in between, find no partner and drop
  // it: that host's identification is never answered (seen about once in a
  // thousand connections on a loaded machine).
  test::EmulatedConsole console;
  // Each round makes a fresh session, connects and disconnects; a failure reports its round
  // number.
  for (int i = 0; i < 2000; ++i) {
    auto session = console.MakeSession();
    ASSERT_EQ(session->Connect(), status::kOk) << "connection " << i;
    ASSERT_EQ(session->Disconnect(), status::kOk) << "connection " << i;
  }
}

TEST(ConsoleTest, KoreanNamesAreCp949OnTheWireAndUtf8OnTheHost) {
  test::EmulatedConsole console;
  // The file is created on the card under a UTF-8 name; the listing must give its CP949 bytes,
  // with the extension in capitals.
  std::ofstream(console.CardDir() / "MP3" / "\xED\x95\x9C\xEA\xB8\x80.mp3") << "abc";
  auto session = console.Connected();
  EntryList entries;
  ASSERT_EQ(session->ListFolder(entries, "zq:\\mp3\\", ListMode::Full), status::kOk);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "\xC7\xD1\xB1\xDB.MP3");
  EXPECT_EQ(entries[0].size, 3u);

  const std::vector<std::uint8_t> data{1, 2, 3, 4};
  // Sending under a CP949 name must create the file on the card under the matching UTF-8 name.
  ASSERT_EQ(session->SendFile(data, "zq:\\mp3\\", "\xB1\xDB.MP3", nullptr, nullptr), status::kOk);
  EXPECT_TRUE(fs::exists(console.CardDir() / "MP3" / "\xEA\xB8\x80.MP3"));
  // Bytes that are no CP949 text cannot name a file.
  EXPECT_EQ(session->SendFile(data, "zq:\\mp3\\", "\xFF\xFF.MP3", nullptr, nullptr),
            status::kConsoleFailed);
}

TEST(ConsoleTest, BlockAbandonedByTheHostIsDroppedAfterAPause) {
  test::EmulatedConsole console;  // its console gives up a block after 300 ms
  auto session = console.Connected();
  const std::vector<std::uint8_t> data(4096, 1);
  // The progress callback stops the transfer once 1024 of the 4096 bytes are done, leaving an
  // unfinished block on the console.
  EXPECT_EQ(session->SendFile(data, "zq:\\game\\", "HALF.BIN", nullptr,
                              [](const TransferProgress& p) {
                                return p.done == 1024 ? status::kStopped : status::kGoOn;
                              }),
            status::kStopped);
  // Waiting 500 ms passes the console's 300 ms limit. The disk query then shows that the console
  // still answers, and the partial file must be gone.
  std::this_thread::sleep_for(500ms);
  std::uint32_t total = 0, used = 0, free = 0;
  EXPECT_EQ(session->QueryDiskInfo(total, used, free), status::kOk);
  EXPECT_FALSE(fs::exists(console.CardDir() / "GAME" / "HALF.BIN"));
}

TEST(ConsoleTest, LinksInTheCardFolderAreNotFollowed) {
  test::EmulatedConsole console;
  const fs::path outside = console.CardDir().parent_path() / "outside";
  fs::create_directory(outside);
  std::ofstream(outside / "SECRET.TXT") << "x";
  // A directory symlink inside the card's GAME folder points to a folder outside the card.
  fs::create_directory_symlink(outside, console.CardDir() / "GAME" / "LINK");
  auto session = console.Connected();
  EntryList entries;
  ASSERT_EQ(session->ListFolder(entries, "zq:\\game\\", ListMode::Full), status::kOk);
  // The link is not listed at all.
  EXPECT_TRUE(entries.empty());
  // It cannot be removed as a folder, and formatting the card must leave the file it points to in
  // place.
  EXPECT_EQ(session->RemoveFolder("zq:\\game\\link"), status::kConsoleFailed);
  EXPECT_EQ(session->FormatCard(60), status::kOk);
  EXPECT_TRUE(fs::exists(outside / "SECRET.TXT"));
}

TEST(ConsoleTest, LineSpeedLimitsTheDataRate) {
  test::EmulatedConsole place;  // temporary folders only
  ConsoleConfig config;
  config.card = place.CardDir().parent_path() / "slowcard";
  config.deviceDir = place.CardDir().parent_path() / "slowdev";
  config.interfaceName = "slow";
  config.speedKiBPerSecond = 256;
  Console console(config);
  std::string error;
  ASSERT_TRUE(console.Open(error)) << error;
  std::thread runner([&] { console.Run(); });
  {
    auto transport = std::make_shared<DirectoryTransport>(config.deviceDir);
    transport->SetDiagnostics(false);
    LinkSession session(transport);
    ASSERT_EQ(session.Connect(), status::kOk);
    const std::vector<std::uint8_t> data(64 * 1024, 7);
    // The clock starts after Connect, so only the file transfer is timed against the limit.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(session.SendFile(data, "zq:\\game\\", "SLOW.BIN", nullptr, nullptr), status::kOk);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 240ms);  // 64 KiB at 256 KiB/s
  }
  // Stop lets Run return so the thread can be joined. Close comes after that and must remove the
  // interface's endpoint folder.
  console.Stop();
  runner.join();
  console.Close();
  EXPECT_FALSE(fs::exists(config.deviceDir / "slow"));
}

TEST(ConsoleTest, ProgramRemovesItsEndpointsOnInterrupt) {
  // The emulator binary is looked for at a fixed path relative to this test binary; the test is
  // skipped if it is not there.
  const fs::path emu =
      fs::canonical("/proc/self/exe").parent_path().parent_path() / "src" / "zq61-emu";
  if (!fs::exists(emu)) {
    GTEST_SKIP() << "zq61-emu is not built beside the tests";
  }
  test::EmulatedConsole place;
  const fs::path dev = place.CardDir().parent_path() / "progdev";
  std::vector<std::string> args{emu.string(), "--card",
                                (place.CardDir().parent_path() / "pc").string(), "--device-dir",
                                dev.string()};
  std::vector<char*> argv;
  for (auto& a : args) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The emulator's standard output goes to /dev/null so it does not mix with the test's output.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // argv[0] holds the full path because posix_spawn, unlike posix_spawnp, does not search PATH.
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // The emulator names its interface folder after its own process id.
  const fs::path iface = dev / ("zq61-emu-" + std::to_string(pid));
  // Polls up to 500 times at 10 ms, about five seconds, for the endpoint to appear.
  for (int i = 0; i < 500 && !fs::exists(iface / "PIPE00"); ++i) {
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(fs::exists(iface / "PIPE02"));
  // Starting the emulator also creates a ZQETC folder in the card folder.
  EXPECT_TRUE(fs::is_directory(place.CardDir().parent_path() / "pc" / "ZQETC"));
  ::kill(pid, SIGINT);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(fs::exists(iface));
}

}  // namespace
}  // namespace zq::emu
