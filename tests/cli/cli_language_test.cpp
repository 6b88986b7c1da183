/*
 * Checks that --lang switches the help and messages of zq61-cli and zq61-emu between Korean and
 * English, wherever the option stands. Exit statuses, and which stream gets the text, stay the
 * same. Each test walks a table of cases, running the program once per case and checking its
 * status, standard output and standard error.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/cli_fixture.h"

namespace zq::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class CliLanguageTest : public CliTest {};

// --lang chooses what a person reads, wherever it stands; the exit status
// and the streams stay those of English.
TEST_F(CliLanguageTest, TheLangOptionChoosesHelpAndMessages) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* out;  // what standard output holds ("" when empty)
    const char* err;  // what standard error holds ("" when empty)
  };
  const Case cases[] = {
      {{"--lang=ko", "--help"}, 0, "사용법: zq61-cli [--yes]", ""},
      {{"--help", "--lang", "ko"}, 0, "\n명령:\n  info\n", ""},
      {{"put", "--lang=ko", "--help"}, 0, "\n\nPC 파일과 폴더를 (안의 모든 것과 함께)", ""},
      {{"--lang=ko", "frobnicate"},
       2,
       "",
       "zq61-cli: 알 수 없는 명령 frobnicate\n\n사용법: zq61-cli"},
      {{"--lang=ko", "ls", "a", "b"},
       2,
       "",
       "zq61-cli ls: 콘솔 폴더는 하나까지만 줄 수 있습니다\n"},
      {{"--lang=ko", "--wait=0", "ls"}, 2, "", "--wait=SECONDS에는 1 이상의 정수 초를"},
      {{"--lang=ko", "--lang=en", "--help"}, 0, "usage: zq61-cli [--yes]", ""},
      {{"--lang=en", "frobnicate"},
       2,
       "",
       "zq61-cli: unknown command frobnicate\n\nusage: zq61-cli"},
      {{"--lang=xx", "--help"}, 2, "", "zq61-cli: "},
  };
  for (const Case& c : cases) {
    // Every case has at least two arguments, so both indexes are valid. The label tells failing
    // cases apart in the test output.
    const std::string label = c.arguments[0] + " " + c.arguments[1];
    const CliRun run = Cli(c.arguments);
    EXPECT_EQ(run.exitStatus, c.status) << label;
    // An empty expectation means the stream must be empty. Otherwise the stream need only contain
    // the text, so each case quotes a telling piece rather than the whole output.
    if (*c.out == '\0') {
      EXPECT_EQ(run.out, "") << label;
    } else {
      EXPECT_THAT(run.out, HasSubstr(c.out)) << label;
    }
    if (*c.err == '\0') {
      EXPECT_EQ(run.err, "") << label;
    } else {
      EXPECT_THAT(run.err, HasSubstr(c.err)) << label;
    }
  }
}

// A plain TEST with no fixture folders and no console: zq61-emu is run directly, and its help must
// start standard output.
TEST(EmulatorLanguageTest, TheLangOptionChoosesHelpAndMessages) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* out;
    const char* err;
  };
  // The last --lang given wins elsewhere too; here "--size 3" must be refused as a usage error
  // with status 2, since 3 is not among the listed sizes.
  const Case cases[] = {
      {{"--lang=ko", "--help"}, 0, "사용법: zq61-emu --card DIR [options]", ""},
      {{"--help", "--lang=en"}, 0, "usage: zq61-emu --card DIR [options]", ""},
      {{"--lang=ko", "--bogus"}, 2, "", "zq61-emu: 알 수 없는 옵션: --bogus"},
      {{"--lang=en", "--size", "3", "--card", "x"},
       2,
       "",
       "--size must be 4, 8, 16, 32, 64 or 128"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunProgram(ZQ61_EMU_PATH, c.arguments);
    EXPECT_EQ(run.exitStatus, c.status) << c.arguments[1];
    if (*c.out == '\0') {
      EXPECT_EQ(run.out, "") << c.arguments[1];
    } else {
      EXPECT_THAT(run.out, StartsWith(c.out)) << c.arguments[1];
    }
    EXPECT_THAT(run.err, HasSubstr(c.err)) << c.arguments[1];
  }
}

}  // namespace
}  // namespace zq::test
