/*
 * Runs both the CLI and the emulator with --help under each mix of LANG, LANGUAGE and --lang. The
 * first word of the usage line tells whether the help came out in Korean or English.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/cli_process.h"

namespace zq::test {
namespace {

using ::testing::StartsWith;

// Without --lang both programs follow the locale; --lang wins over it.
TEST(CliLocaleTest, TheLocaleChoosesUnlessLangIsGiven) {
  struct Case {
    const char* lang;
    const char* language;  // LANGUAGE
    std::vector<std::string> extra;
    bool korean;
  };
  const Case cases[] = {
      {"C", "ko", {}, false},  // C stays English whatever LANGUAGE says
      {"en_US.UTF-8", "", {}, false},
      {"ko_KR.UTF-8", "", {}, true},
      {"ko_KR.UTF-8", "", {"--lang=en"}, false},
      {"C", "", {"--lang=ko"}, true},
      {"en_US.UTF-8", "", {"--lang", "ko"}, true},
  };
  // Both programs are held to the same table. Each usage line must start with that program's own
  // file name.
  for (const char* program : {ZQ61_CLI_PATH, ZQ61_EMU_PATH}) {
    const std::string name = std::filesystem::path(program).filename().string();
    for (const Case& c : cases) {
      std::vector<std::string> arguments = c.extra;
      arguments.push_back("--help");
      ChildSetup setup;
      // LC_ALL and LC_MESSAGES outrank LANG, so they are emptied for every run. That leaves LANG
      // and LANGUAGE, or --lang, to decide.
      setup.environment = {
          {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANGUAGE", c.language}, {"LANG", c.lang}};
      const CliRun run = RunProgram(program, arguments, {}, std::chrono::seconds(60), setup);
      EXPECT_EQ(run.exitStatus, 0) << name << " " << c.lang;
      EXPECT_THAT(run.out, StartsWith((c.korean ? "사용법: " : "usage: ") + name))
          << name << " LANG=" << c.lang << " " << (c.extra.empty() ? "" : c.extra[0]);
    }
  }
}

}  // namespace
}  // namespace zq::test
