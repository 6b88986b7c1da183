// SIGINT and SIGTERM during put and get, at the console's real speed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

#include "cli/cli_fixture.h"

namespace zq::test {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

class CliStopTest : public CliTest {};

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Each stop says "process canceled" once, exits 128 plus the signal, leaves
// no part of the file on either side, and the console serves the next run.
TEST_F(CliStopTest, SigintAndSigtermStopPutAndGetCleanly) {
  StartConsole({"--speed", "64"});
  const std::string big(1 << 20, 'b');  // 16 s at 64 KiB/s
  WriteText(Pc() / "BIG.BIN", big);
  WriteText(Card() / "MP3" / "OLD.BIN", big);
  std::filesystem::create_directories(Pc() / "back");
  WriteText(Pc() / "back" / "OLD.BIN", "kept");
  struct Case {
    int signal;
    bool put;
    int exit;
  };
  const Case cases[] = {
      {SIGINT, true, 130}, {SIGTERM, true, 143}, {SIGINT, false, 130}, {SIGTERM, false, 143}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.signal) + (c.put ? " put" : " get"));
    const auto pcBefore = Tree(Pc());
    const auto cardBefore = Tree(Card());
    ChildSetup setup;
    setup.signal = c.signal;
    setup.signalAfter = 1500ms;
    const std::vector<std::string> words =
        c.put ? std::vector<std::string>{"put", "-n", (Pc() / "BIG.BIN").string(), "zq:\\GAME"}
              : std::vector<std::string>{"get", "zq:\\MP3\\OLD.BIN", (Pc() / "back").string()};
    const CliRun run = RunCli(words, Devices(), {}, 60s, setup);
    EXPECT_EQ(run.exitStatus, c.exit) << run.err;
    EXPECT_EQ(Count(run.err, "process canceled\n"), 1u) << run.err;
    // The stopped file is counted as such, not as a failure.
    EXPECT_EQ(run.out, c.put ? "copied 0, skipped 0, stopped 1\n" : "");
    EXPECT_EQ(Tree(Pc()), pcBefore);
    EXPECT_EQ(Tree(Card()), cardBefore);

    const CliRun next = Cli({"ls", "zq:\\GAME"});
    EXPECT_EQ(next.exitStatus, 0) << next.err;
  }
}

// Without a terminal each file of a folder copy is one line, led by the
// job's counts.
TEST_F(CliStopTest, AFolderCopyPrintsTheJobWithEachFile) {
  StartConsole();
  WriteText(Pc() / "TREE" / "A.TXT", std::string(1000, 'a'));
  WriteText(Pc() / "TREE" / "SUB" / "B.BIN", std::string(2000, 'b'));
  const CliRun put = Cli({"put", (Pc() / "TREE").string(), "zq:/GAME"});
  EXPECT_EQ(put.exitStatus, 0) << put.err;
  EXPECT_EQ(put.err,
            "[file 1 of 2, 1.0 of 2.9 KB] A.TXT  1000 bytes\n"
            "[file 2 of 2, 2.9 of 2.9 KB] B.BIN  2000 bytes\n");
}

}  // namespace
}  // namespace zq::test
