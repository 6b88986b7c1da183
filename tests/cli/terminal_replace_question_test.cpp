// The replace question of put -i and get -i on a terminal.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/terminal_user_interface.h"

namespace zq::cli {
namespace {

// A card-side question in which the existing file is larger and older than the incoming one. Each
// test in this file asks it.
ReplaceQuestion CardQuestion() {
  ReplaceQuestion question;
  question.name = "SAVE.DAT";
  question.folder = "zq:\\GAME";
  question.onCard = true;
  question.existing = {20000, "2026-12-01 10:00"};
  question.incoming = {18, "2026-12-13 09:00"};
  return question;
}

TEST(TerminalReplaceQuestionTest, TheTerminalsReplyIsTheAnswer) {
  const struct {
    const char* input;
    ReplaceAnswer answer;
  } cases[] = {
      {"y\n", ReplaceAnswer::Replace},    {"YES\n", ReplaceAnswer::Replace},
      {"n\n", ReplaceAnswer::Skip},       {"\n", ReplaceAnswer::Skip},
      {"", ReplaceAnswer::Skip},          {"maybe\n", ReplaceAnswer::Skip},
      {"a\n", ReplaceAnswer::ReplaceAll}, {" all \n", ReplaceAnswer::ReplaceAll},
      {"s\n", ReplaceAnswer::SkipAll},    {"q\n", ReplaceAnswer::Stop},
      {"stop\n", ReplaceAnswer::Stop},
  };
  // Replies are read without regard to case or surrounding blanks. y or yes replaces, a or all
  // replaces all, s skips all, and q or stop stops. An empty line, end of input or anything
  // unknown skips.
  for (const auto& c : cases) {
    std::ostringstream err;
    std::istringstream in(c.input);
    TerminalOptions options;
    options.inputIsTerminal = true;
    TerminalUserInterface ui(err, in, options);
    ui.SetExistingFiles(ExistingFiles::Ask);
    EXPECT_EQ(ui.AskReplace(CardQuestion()), c.answer) << c.input;
    // rfind from position 0 checks that the output starts with this text, whatever the prompt adds
    // after the warning line.
    EXPECT_EQ(err.str().rfind("same file already exists\nfile name : zq:\\GAME\\SAVE.DAT\n"
                              "existing file: 20000 bytes, 2026-12-01 10:00\n"
                              "new file: 18 bytes, 2026-12-13 09:00\n\n"
                              "SMC keeps no copy of a file it replaces",
                              0),
              0u)
        << err.str();
  }
}

// The first Ctrl-C ends the wait for an answer: the question stops the copy,
// and the stop is the run's.
TEST(TerminalReplaceQuestionTest, AStopEndsTheWaitForAnAnswer) {
  std::ostringstream err;
  std::istringstream in("y\n");
  TerminalOptions options;
  options.inputIsTerminal = true;
  TerminalUserInterface ui(err, in, options);
  ui.SetExistingFiles(ExistingFiles::Ask);
  // An input wait that returns false makes AskReplace answer Stop without reading the waiting "y".
  // The stop carries over: the next yes/no question answers No, and StopSeen reports it.
  ui.SetInputWait([] { return false; });
  EXPECT_EQ(ui.AskReplace(CardQuestion()), ReplaceAnswer::Stop);
  EXPECT_EQ(ui.Ask("do you want to install 'X'?", Buttons::YesNo), Answer::No);
  EXPECT_TRUE(ui.StopSeen());
}

// Without -i nothing is asked: cp replaces, -n leaves the file.
TEST(TerminalReplaceQuestionTest, WithoutInteractiveNothingIsAsked) {
  const struct {
    ExistingFiles policy;
    ReplaceAnswer answer;
  } cases[] = {{ExistingFiles::Replace, ReplaceAnswer::Replace},
               {ExistingFiles::Skip, ReplaceAnswer::Skip}};
  for (const auto& c : cases) {
    std::ostringstream err;
    // The input holds "q", which would stop the copy if it were read. Getting Replace or Skip
    // instead shows the reply was never read, and the empty output shows nothing was printed.
    std::istringstream in("q\n");
    TerminalOptions options;
    options.inputIsTerminal = true;
    TerminalUserInterface ui(err, in, options);
    ui.SetExistingFiles(c.policy);
    EXPECT_EQ(ui.AskReplace(CardQuestion()), c.answer);
    EXPECT_TRUE(err.str().empty()) << err.str();
  }
}

}  // namespace
}  // namespace zq::cli
