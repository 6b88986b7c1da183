// The steps of a window script, and the scripts refused before anything runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/rules/window_script.h"

namespace zq {
namespace {

// One script uses every step: the comment line and the blank line are skipped but still counted,
// so each step's line matches its place in the text.
TEST(WindowScript, ReadsEachStepWithItsArgumentsAndLine) {
  // A CRLF line end is stripped, runs of spaces or a tab separate arguments, and quotes keep
  // spaces and a trailing backslash inside one argument.
  const WindowScript script = ParseWindowScript(
      "# a session\n"
      "open zq:\\MP3\\\r\n"
      "\n"
      "select  MORNING.MP3\tNIGHT.MP3\n"
      "copy\n"
      "open \"Z:\\tmp\\my pc\\\"\n"
      "paste\n"
      "shot-progress \"C:\\p q.png\"\n"
      "install Z:\\pc\\freedemo.fpk\n"
      "basket\n"
      "shot b.png\n"
      "close\n"
      "wait 250");
  // The assertion stops here, so a parse error is not followed by step comparisons.
  ASSERT_EQ(script.error, "");
  const struct {
    ScriptAction action;
    std::vector<std::string> arguments;
    int line;
  } expected[] = {
      {ScriptAction::Open, {"zq:\\MP3\\"}, 2},
      {ScriptAction::Select, {"MORNING.MP3", "NIGHT.MP3"}, 4},
      {ScriptAction::Copy, {}, 5},
      {ScriptAction::Open, {"Z:\\tmp\\my pc\\"}, 6},
      {ScriptAction::Paste, {}, 7},
      {ScriptAction::ShotProgress, {"C:\\p q.png"}, 8},
      {ScriptAction::Install, {"Z:\\pc\\freedemo.fpk"}, 9},
      {ScriptAction::Basket, {}, 10},
      {ScriptAction::Shot, {"b.png"}, 11},
      {ScriptAction::Close, {}, 12},
      {ScriptAction::Wait, {"250"}, 13},
  };
  // The sizes are checked first so the loop never indexes past the expected table.
  ASSERT_EQ(script.steps.size(), std::size(expected));
  for (std::size_t i = 0; i < script.steps.size(); ++i) {
    EXPECT_EQ(script.steps[i].action, expected[i].action) << i;
    EXPECT_EQ(script.steps[i].arguments, expected[i].arguments) << i;
    EXPECT_EQ(script.steps[i].line, expected[i].line) << i;
  }
}

TEST(WindowScript, RefusesAWholeScriptAtItsFirstFaultyLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"copy\nfly away\npaste", "line 2: no step is called \"fly\""},
      {"open", "line 1: open takes 1 argument"},
      {"open a b", "line 1: open takes 1 argument"},
      {"select", "line 1: select takes at least 1 argument"},
      {"copy now", "line 1: copy takes 0 arguments"},
      {"\n\nshot \"x.png", "line 3: a quote is not closed"},
      {"wait soon", "line 1: wait takes milliseconds, 0 to 60000"},
      {"wait 60001", "line 1: wait takes milliseconds, 0 to 60000"},
      {"wait -5", "line 1: wait takes milliseconds, 0 to 60000"},
      {"wait 10ms", "line 1: wait takes milliseconds, 0 to 60000"},
      {"Copy", "line 1: no step is called \"Copy\""},
  };
  for (const auto& c : cases) {
    const WindowScript script = ParseWindowScript(c.text);
    EXPECT_EQ(script.error, c.error) << c.text;
  }
}

TEST(WindowScript, AnEmptyScriptHasNoSteps) {
  // Blank lines, whitespace, comments and a lone CRLF give no steps and no error.
  for (const char* text : {"", "\n", "  \t\n# nothing\n\r\n"}) {
    const WindowScript script = ParseWindowScript(text);
    EXPECT_EQ(script.error, "") << text;
    EXPECT_TRUE(script.steps.empty()) << text;
  }
}

}  // namespace
}  // namespace zq
