#include <gtest/gtest.h>

#include <sstream>

#include "cli/terminal_user_interface.h"
#include "operations/operation_texts.h"
#include "texts/translate.h"

namespace zq::cli {
namespace {

// The terminal in Korean: what the operations hand it (in English, or
// composed in Korean already) is shown in Korean, and a Korean Yes answers.
class TerminalKoreanTest : public ::testing::Test {
 protected:
  void SetUp() override { SetLanguage(Language::kKorean); }
  void TearDown() override { SetLanguage(Language::kEnglish); }
};

TEST_F(TerminalKoreanTest, MessagesQuestionsAndFileLinesAreKorean) {
  const std::string failed = Tr(text::kFailedToOpenUsbPort);
  ASSERT_NE(failed, text::kFailedToOpenUsbPort);
  struct Case {
    const char* reply;  // nullptr: --yes
    bool terminal;
    Answer answer;
    const char* echo;  // what follows the question
  };
  const Case cases[] = {
      {nullptr, false, Answer::Yes, " [y/N] 예\n"},
      {"", false, Answer::No, " [y/N] 아니요\n"},
      {"예\n", true, Answer::Yes, " [y/N] "},
      {"아니요\n", true, Answer::No, " [y/N] "},
  };
  for (const Case& c : cases) {
    std::ostringstream err;
    std::istringstream in(c.reply != nullptr ? c.reply : "");
    TerminalOptions options;
    options.assumeYes = c.reply == nullptr;
    options.inputIsTerminal = c.terminal;
    TerminalUserInterface ui(err, in, options);
    ui.ShowMessage(text::kFailedToOpenUsbPort);
    EXPECT_EQ(ui.Ask(text::kFailedToOpenUsbPort, Buttons::YesNo), c.answer) << c.echo;
    EXPECT_EQ(err.str(), failed + "\n" + failed + c.echo) << (c.reply ? c.reply : "--yes");
  }
}

// The file's name is taken from between the quotes of the Korean progress
// line, and its line without a terminal is in Korean.
TEST_F(TerminalKoreanTest, AMovedFilesLineNamesItInKorean) {
  std::ostringstream err;
  std::istringstream in;
  {
    TerminalOptions options;
    options.verbose = true;
    TerminalUserInterface ui(err, in, options);
    ui.SetProgressLine(Fill(Tr(text::kCopyingLine), {"A.TXT"}));
    ui.SetProgressRange(1000);
    ui.SetProgressPosition(1000);
    ui.FileSkipped("zq:\\B.TXT");
  }
  EXPECT_EQ(err.str(), "A.TXT  1000 바이트\n건너뜀: zq:\\B.TXT\n");
}

}  // namespace
}  // namespace zq::cli
