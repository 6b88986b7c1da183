// The console's Ctrl-C during put and get, at the console's real speed: the
// Windows build stops as the Linux build does on SIGINT. (Ctrl-Break, the
// SIGTERM of the console, cannot be sent under Wine.)
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

#include "cli/cli_fixture.h"

namespace zq::test {
namespace {

using namespace std::chrono_literals;

class CliCtrlCTest : public CliTest {};

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST_F(CliCtrlCTest, CtrlCStopsPutAndGetCleanly) {
  StartConsole({"--speed", "64"});
  const std::string big(1 << 20, 'b');  // 16 s at 64 KiB/s
  WriteText(Pc() / "BIG.BIN", big);
  WriteText(Card() / "MP3" / "OLD.BIN", big);
  std::filesystem::create_directories(Pc() / "back");
  WriteText(Pc() / "back" / "OLD.BIN", "kept");
  for (const bool put : {true, false}) {
    SCOPED_TRACE(put ? "put" : "get");
    const auto pcBefore = Tree(Pc());
    const auto cardBefore = Tree(Card());
    ChildSetup setup;
    setup.signal = SIGINT;
    setup.signalAfter = 1500ms;
    const std::vector<std::string> words =
        put ? std::vector<std::string>{"put", (Pc() / "BIG.BIN").string(), "zq:\\GAME"}
            : std::vector<std::string>{"get", "zq:\\MP3\\OLD.BIN", (Pc() / "back").string()};
    const CliRun run = RunCli(words, Devices(), {}, 60s, setup);
    EXPECT_EQ(run.exitStatus, 130) << run.err;
    EXPECT_EQ(Count(run.err, "process canceled\n"), 1u) << run.err;
    EXPECT_EQ(Tree(Pc()), pcBefore);
    EXPECT_EQ(Tree(Card()), cardBefore);

    const CliRun next = Cli({"ls", "zq:\\GAME"});
    EXPECT_EQ(next.exitStatus, 0) << next.err;
  }
}

}  // namespace
}  // namespace zq::test
