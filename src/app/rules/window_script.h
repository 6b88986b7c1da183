#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zq {

// A run of the window driven by a script (ZQ61_SCRIPT=<file>), for a whole
// session without a person: the window answers its own questions and does
// what the person would, one step a line:
//   open FOLDER        show a folder (zq:\MP3\, or a PC folder) as the tree does
//   select NAME...     select these rows of the list
//   copy | paste       the list's Copy and Paste
//   install FILE       open a package or patch, as when handed on the command line
//   basket             open the MP3 basket
//   close              close the box or dialog in front
//   shot FILE          save a picture of the window in front (PNG)
//   shot-progress FILE save a picture of the progress window when it next shows
//   wait MS            let the window run for MS milliseconds (at most 60000)
// Blank lines and lines starting with # are skipped; an argument with spaces
// is written in double quotes.
enum class ScriptAction {
  Open,
  Select,
  Copy,
  Paste,
  Install,
  Basket,
  Close,
  Shot,
  ShotProgress,
  Wait
};

struct ScriptStep {
  ScriptAction action = ScriptAction::Wait;
  std::vector<std::string> arguments;
  int line = 0;
};

struct WindowScript {
  std::vector<ScriptStep> steps;
  std::string error;  // "line N: ..." when the script cannot run; empty when it can
};

WindowScript ParseWindowScript(std::string_view text);

// The milliseconds of a wait step's argument; -1 when it is not a number of
// 0 to 60000.
int WaitMilliseconds(std::string_view argument);

}  // namespace zq
