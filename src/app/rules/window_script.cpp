/*
 * Turns a script's text into steps, a line at a time. Each line is split into words, and its first
 * word is looked up in the table of steps. Its count of arguments is checked against that step's
 * bounds, and a wait's milliseconds are checked too. The rest of the words are kept as the step's
 * arguments, with the line's number. The first line that fails ends the parse with a "line N: ..."
 * error, and the steps read before it stay in the result.
 */
#include "app/rules/window_script.h"

#include <charconv>

namespace zq {

namespace {

// The longest wait in milliseconds. It is checked by WaitMilliseconds and also quoted in the parse
// error.
constexpr int kLongestWait = 60000;

struct StepWord {
  std::string_view word;
  ScriptAction action;
  int least;  // arguments at least
  int most;   // and at most (-1: any number)
};

// Every word here is distinct, so at most one entry matches a line's first word.
constexpr StepWord kSteps[] = {
    {"open", ScriptAction::Open, 1, 1},
    {"select", ScriptAction::Select, 1, -1},
    {"copy", ScriptAction::Copy, 0, 0},
    {"paste", ScriptAction::Paste, 0, 0},
    {"install", ScriptAction::Install, 1, 1},
    {"basket", ScriptAction::Basket, 0, 0},
    {"close", ScriptAction::Close, 0, 0},
    {"shot", ScriptAction::Shot, 1, 1},
    {"shot-progress", ScriptAction::ShotProgress, 1, 1},
    {"wait", ScriptAction::Wait, 1, 1},
};

// The words of one line: split at spaces and tabs, "..." keeping spaces.
// False when a quote is left open.
bool SplitWords(std::string_view line, std::vector<std::string>& words) {
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    std::string word;
    if (line[i] == '"') {
      // A quote closes at the next double quote, with no escape. So `"a b"c` gives the two words
      // `a b` and `c`, `""` gives an empty word, and a quote inside an unquoted word stays part of
      // it.
      const std::size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) {
        return false;
      }
      // For `"my file.bin"` with i = 0, end is 12, and the word is the 11 characters between the
      // quotes.
      word = line.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
        word += line[i++];
      }
    }
    words.push_back(std::move(word));
  }
  return true;
}

// Plural(1) gives "1 argument"; Plural(0) gives "0 arguments".
std::string Plural(int count) {
  return std::to_string(count) + (count == 1 ? " argument" : " arguments");
}

}  // namespace

// The whole argument must be the number. "250ms" stops at 'm' and is refused, and so are "-5",
// "+5", "60001" and an empty argument.
int WaitMilliseconds(std::string_view argument) {
  int value = -1;
  const auto [end, error] =
      std::from_chars(argument.data(), argument.data() + argument.size(), value);
  if (error != std::errc() || end != argument.data() + argument.size() || value < 0 ||
      value > kLongestWait) {
    return -1;
  }
  return value;
}

WindowScript ParseWindowScript(std::string_view text) {
  WindowScript script;
  int number = 0;
  while (!text.empty()) {
    // A last line with no newline is taken whole. A trailing newline makes no extra line, because
    // the loop ends once text is empty.
    const std::size_t cut = text.find('\n');
    std::string_view line = text.substr(0, cut);
    text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
    // Blank and # lines are counted too, so an error names the line as it is in the file.
    ++number;
    // Lines of a CRLF file lose their carriage return here.
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    std::vector<std::string> words;
    const std::string where = "line " + std::to_string(number) + ": ";
    if (!SplitWords(line, words)) {
      script.error = where + "a quote is not closed";
      return script;
    }
    // Only a first word starting with # makes a comment; in `select a #b` the `#b` is an argument.
    // An empty first word ("") reads its terminating null here, which is not '#', and so fails
    // below as an unknown step.
    if (words.empty() || words[0][0] == '#') {
      continue;
    }
    const StepWord* step = nullptr;
    for (const StepWord& known : kSteps) {
      step = known.word == words[0] ? &known : step;
    }
    if (step == nullptr) {
      script.error = where + "no step is called \"" + words[0] + "\"";
      return script;
    }
    const int count = static_cast<int>(words.size()) - 1;
    // For example, "select" with no words gives "select takes at least 1 argument", and "open a b"
    // gives "open takes 1 argument". The message names only the least count, which equals the most
    // for every step but select.
    if (count < step->least || (step->most >= 0 && count > step->most)) {
      script.error = where + std::string(step->word) + " takes " +
                     (step->most < 0 ? "at least " : "") + Plural(step->least);
      return script;
    }
    // words[1] exists here, since a wait takes exactly one argument.
    if (step->action == ScriptAction::Wait && WaitMilliseconds(words[1]) < 0) {
      script.error = where + "wait takes milliseconds, 0 to " + std::to_string(kLongestWait);
      return script;
    }
    // Drops the step's own word so that only its arguments are kept.
    words.erase(words.begin());
    script.steps.push_back({step->action, std::move(words), number});
  }
  return script;
}

}  // namespace zq
