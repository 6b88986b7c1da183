// The question before put or get writes over a file of the same name.
#include <istream>
#include <ostream>

#include "cli/terminal_user_interface.h"
#include "texts/translate.h"

namespace zq::cli {

namespace {

// TRANSLATORS: the letters y, n, a, s and q are what the person types: keep them.
constexpr const char* kChoices =
    Msg("replace it? (y replace, n skip, a replace all, s skip all, q stop) ");

ReplaceAnswer AnswerOf(const std::string& reply) {
  std::string word;
  for (char c : reply) {
    if (c != ' ' && c != '\t' && c != '\r') {
      word += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
  }
  if (word == "y" || word == "yes") {
    return ReplaceAnswer::Replace;
  }
  if (word == "a" || word == "all") {
    return ReplaceAnswer::ReplaceAll;
  }
  if (word == "s") {
    return ReplaceAnswer::SkipAll;
  }
  if (word == "q" || word == "stop") {
    return ReplaceAnswer::Stop;
  }
  return ReplaceAnswer::Skip;  // as cp -i: anything but yes leaves the file
}

}  // namespace

ReplaceAnswer TerminalUserInterface::AskReplace(const ReplaceQuestion& question) {
  if (existingFiles_ == ExistingFiles::Replace) {
    return ReplaceAnswer::Replace;
  }
  if (existingFiles_ == ExistingFiles::Skip) {
    return ReplaceAnswer::Skip;
  }
  BreakLine();
  ConfirmMoved();
  err_ << ReplaceQuestionText(question) << '\n'
       << ReplaceQuestionDetail(question) << '\n'
       << Tr(kChoices);
  if (options_.assumeYes) {
    err_ << "y\n" << std::flush;
    return ReplaceAnswer::Replace;
  }
  if (!options_.inputIsTerminal) {
    // Nobody can answer: the file is left as it is.
    err_ << "n\n" << std::flush;
    return ReplaceAnswer::Skip;
  }
  err_ << std::flush;
  const std::optional<std::string> reply = ReadAnswer();
  if (!reply) {
    err_ << '\n' << std::flush;
    return stopSeen_ ? ReplaceAnswer::Stop : ReplaceAnswer::Skip;
  }
  return AnswerOf(*reply);
}

}  // namespace zq::cli
