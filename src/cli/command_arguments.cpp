/*
 * Splits a command's words into positionals and option values; every known option takes a value,
 * given as "--opt=value" or as the next word.
 */
#include "cli/command_arguments.h"
#include "texts/translate.h"

namespace zq::cli {

std::optional<CommandArguments> SplitArguments(const std::vector<std::string>& words,
                                               const std::set<std::string>& valueOptions,
                                               std::string& error) {
  CommandArguments result;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // A lone "-", any word not starting with '-', and every word after "--" is a positional.
    if (optionsEnded || word.size() < 2 || word[0] != '-') {
      result.positionals.push_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = word;
    std::optional<std::string> value;
    // Only long options split at '=': "--year=1999" gives name "--year" and value "1999", while
    // "-y=1" stays the whole name and fails as unknown.
    if (const auto equals = word.find('='); word.starts_with("--") && equals != std::string::npos) {
      name = word.substr(0, equals);
      value = word.substr(equals + 1);
    }
    if (valueOptions.count(name) == 0) {
      error = Fill(Tr("unknown option %s"), {name});
      return std::nullopt;
    }
    if (!value) {
      if (i + 1 >= words.size()) {
        error = Fill(Tr("option %s needs a value"), {name});
        return std::nullopt;
      }
      value = words[++i];
    }
    // An option given twice keeps its last value.
    result.values[name] = *value;
  }
  return result;
}

}  // namespace zq::cli
