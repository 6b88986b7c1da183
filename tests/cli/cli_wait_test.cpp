/*
 * Tests --wait, which makes zq61-cli wait up to a whole number of seconds for the console before
 * running the command. The runs cover a console that appears during the wait, one already there, a
 * wait that runs out, a Ctrl-C during the wait, and bad limits. One test calls cli::RunProgram in
 * process, to check that a reported signal leaves a finished command's status in place.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <thread>

#include "cli/cli_fixture.h"
#include "cli/cli_program.h"
#include "platform/utf8_path.h"
#include "support/mp3_builder.h"

namespace zq::test {
namespace {

using ::testing::HasSubstr;

class CliWaitTest : public CliTest {};

TEST_F(CliWaitTest, WaitsForTheConsoleThenRunsTheCommand) {
  CliRun run;
  // This thread is the only writer of run, and the main thread reads run only after join.
  std::thread cli([&] { run = Cli({"--wait=30", "df"}); });
  // The console starts 1.5 s after the command-line program, so the program has to wait, and it
  // prints its waiting line once.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  StartConsole();
  cli.join();
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err, "zq61-cli: waiting for the ZQ61 (at most 30 s)...\n");
  EXPECT_THAT(run.out, HasSubstr("total"));
}

TEST_F(CliWaitTest, AConsoleAlreadyThereIsUsedWithoutALine) {
  StartConsole();
  // --wait with no value, placed after the command, is accepted. With the console already there,
  // no waiting line is printed.
  const CliRun run = Cli({"df", "--wait"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.err, "");
}

TEST_F(CliWaitTest, AWaitThatRunsOutRunsTheCommandWhichFailsAsAlways) {
  const CliRun run = Cli({"--wait=1", "ls"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "zq61-cli: waiting for the ZQ61 (at most 1 s)...\nfailed to open USB port\n");
}

// The first Ctrl-C ends the wait at once; no command ran, so the run was stopped.
TEST_F(CliWaitTest, OneSignalEndsTheWait) {
  ChildSetup setup;
  setup.signal = SIGINT;
  setup.signalAfter = std::chrono::milliseconds(500);
  const auto started = std::chrono::steady_clock::now();
  const CliRun run = RunCli({"--wait=30", "df"}, Devices(), {}, std::chrono::seconds(20), setup);
  // 130 is the shell's 128 + 2 for a run ended by SIGINT. It must arrive well before the 30-second
  // limit.
  EXPECT_EQ(run.exitStatus, 130) << run.err;
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  EXPECT_EQ(run.err, "zq61-cli: waiting for the ZQ61 (at most 30 s)...\n");
}

// A signal that comes when the command's work is done leaves its status.
TEST_F(CliWaitTest, ASignalAfterTheWorkLeavesTheCommandsStatus) {
  std::ostringstream out;
  std::ostringstream err;
  std::istringstream in;
  // The callable here always returns SIGTERM, and the same streams serve both runs. Even so, the
  // missing file still gives 1 and the real file 0.
  cli::ProgramStreams streams{out, err, in, false, false, {}, [] { return SIGTERM; }, {}};
  EXPECT_EQ(cli::RunProgram({"mp3", "show", Utf8OfPath(Pc() / "none.mp3")}, streams), 1);
  Mp3Builder().Audio(300).WriteTo(Pc() / "SONG.MP3");
  EXPECT_EQ(cli::RunProgram({"mp3", "show", Utf8OfPath(Pc() / "SONG.MP3")}, streams), 0)
      << err.str();
}

TEST_F(CliWaitTest, TheLimitIsAWholeNumberOfSeconds) {
  // Zero, an empty value, a unit suffix and a negative number are each a usage error with status
  // 2.
  for (const char* option : {"--wait=0", "--wait=", "--wait=2s", "--wait=-1"}) {
    const CliRun run = Cli({option, "ls"});
    EXPECT_EQ(run.exitStatus, 2) << option;
    EXPECT_THAT(run.err, HasSubstr("--wait=SECONDS takes a whole number of seconds")) << option;
  }
}

}  // namespace
}  // namespace zq::test
