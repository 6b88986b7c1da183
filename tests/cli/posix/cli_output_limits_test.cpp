// Output and PC files that cannot be written, made so with /dev/full and a
// file-size limit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/cli_fixture.h"

namespace zq::test {
namespace {

using ::testing::HasSubstr;

class CliOutputLimitsTest : public CliTest {};

// Output nobody could read is a failure, not a success with nothing said.
TEST_F(CliOutputLimitsTest, StandardOutputThatCannotBeWrittenFailsTheRun) {
  StartConsole();
  WriteText(Card() / "GAME" / "RACE.ZXE", "game");
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"ls"}, {"info"}, {"games"}, {"--help"}, {"ls", "--help"}}) {
    const CliRun run =
        RunCli(words, Devices(), {}, std::chrono::seconds(60), ChildSetup{0, 0, "/dev/full"});
    EXPECT_EQ(run.exitStatus, 1) << words[0] << "\n" << run.err;
    EXPECT_THAT(run.err,
                HasSubstr("zq61-cli: cannot write standard output: No space left on device"))
        << words[0];
  }
}

// A PC file that could not be written names itself and the system's reason.
TEST_F(CliOutputLimitsTest, APcSideFailureGivesThePathAndTheReason) {
  StartConsole();
  WriteText(Card() / "GAME" / "BIG.BIN", std::string(100000, 'b'));
  std::filesystem::create_directories(Pc() / "back");
  const CliRun get = RunCli({"--quiet", "get", "zq:\\GAME\\BIG.BIN", (Pc() / "back").string()},
                            Devices(), {}, std::chrono::seconds(60), ChildSetup{0, 4096, {}});
  EXPECT_EQ(get.exitStatus, 1);
  EXPECT_EQ(get.err, "failed to write\nfile name : " + (Pc() / "back" / "BIG.BIN").string() +
                         " (File too large)\n");
  EXPECT_FALSE(std::filesystem::exists(Pc() / "back" / "BIG.BIN"));
}

}  // namespace
}  // namespace zq::test
