#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/cli_fixture.h"
#include "operations/operation_texts.h"
#include "texts/translate.h"

namespace zq::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A text as Korean shows it; the tests themselves run in English.
std::string InKorean(const char* english) {
  SetLanguage(Language::kKorean);
  std::string korean = Tr(english);
  SetLanguage(Language::kEnglish);
  return korean;
}

class CliLanguageTest : public CliTest {};

// --lang chooses what a person reads, wherever it stands; the exit status
// and the streams stay those of English.
TEST_F(CliLanguageTest, TheLangOptionChoosesHelpAndMessages) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* out;  // what standard output starts with ("" when empty)
    const char* err;  // what standard error holds ("" when empty)
  };
  const Case cases[] = {
      {{"--lang=ko", "--help"}, 0, "사용법: zq61-cli [--yes]", ""},
      {{"--help", "--lang", "ko"}, 0, "사용법: zq61-cli", ""},
      {{"put", "--lang=ko", "--help"}, 0, "사용법: zq61-cli [--yes]", ""},
      {{"--lang=ko", "frobnicate"},
       2,
       "",
       "zq61-cli: 알 수 없는 명령 frobnicate\n\n사용법: zq61-cli"},
      {{"--lang=ko", "ls", "a", "b"},
       2,
       "",
       "zq61-cli ls: 콘솔 폴더는 하나까지만 줄 수 있습니다\n"},
      {{"--lang=ko", "mp3", "send", "a.mp3", "--genre", "x"}, 2, "", "알 수 없는 장르 x\n"},
      {{"--lang=ko", "--wait=0", "ls"}, 2, "", "--wait=SECONDS에는 1 이상의 정수 초를"},
      {{"--lang=ko", "--lang=en", "--help"}, 0, "usage: zq61-cli [--yes]", ""},
      {{"--lang=en", "frobnicate"},
       2,
       "",
       "zq61-cli: unknown command frobnicate\n\nusage: zq61-cli"},
      {{"--lang=xx", "--help"}, 2, "", "zq61-cli: "},
  };
  for (const Case& c : cases) {
    const std::string label = c.arguments[0] + " " + c.arguments[1];
    const CliRun run = Cli(c.arguments);
    EXPECT_EQ(run.exitStatus, c.status) << label;
    if (*c.out == '\0') {
      EXPECT_EQ(run.out, "") << label;
    } else {
      EXPECT_THAT(run.out, StartsWith(c.out)) << label;
    }
    if (*c.err == '\0') {
      EXPECT_EQ(run.err, "") << label;
    } else {
      EXPECT_THAT(run.err, HasSubstr(c.err)) << label;
    }
  }
}

// A command's help in Korean is the command's own text, not the program's.
TEST_F(CliLanguageTest, EachCommandsHelpIsTranslatedWhole) {
  const CliRun ls = Cli({"--lang=ko", "ls", "--help"});
  EXPECT_THAT(ls.out, HasSubstr("콘솔 폴더(기본값 zq:\\)의 목록을 보여 줍니다."));
  const CliRun mp3 = Cli({"--lang=ko", "mp3", "--help"});
  EXPECT_THAT(mp3.out, HasSubstr("mp3 send FILE... [--name N]"));  // the synopsis as typed
  EXPECT_THAT(mp3.out, HasSubstr("mp3 show는 PC MP3 파일의 ID3v1 태그를"));
}

// The operations' messages reach the terminal in the chosen language.
TEST_F(CliLanguageTest, TheConnectFailureIsShownInKorean) {
  const std::string korean = InKorean(text::kFailedToOpenUsbPort);
  ASSERT_NE(korean, text::kFailedToOpenUsbPort);
  const CliRun run = Cli({"--lang=ko", "df"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, korean + "\n");
}

TEST(EmulatorLanguageTest, TheLangOptionChoosesHelpAndMessages) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* out;
    const char* err;
  };
  const Case cases[] = {
      {{"--lang=ko", "--help"}, 0, "사용법: zq61-emu --card DIR [options]\nPC-Link 모드의", ""},
      {{"--help", "--lang=en"}, 0, "usage: zq61-emu --card DIR [options]\nStands in", ""},
      {{"--lang=ko", "--bogus"}, 2, "", "zq61-emu: 알 수 없는 옵션: --bogus\n\n사용법: zq61-emu"},
      {{"--lang=ko", "--card"}, 2, "", "zq61-emu: --card에는 값이 필요합니다\n"},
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
