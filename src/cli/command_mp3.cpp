/*
 * Dispatches "mp3 show" and "mp3 send" to their runners with the subcommand word removed; no word,
 * or any other word, is a usage error for mp3.
 */
#include "cli/command_context.h"
#include "cli/command_table.h"
#include "cli/exit_status.h"
#include "texts/translate.h"

namespace zq::cli {

int RunMp3(CommandContext& context, const Command& self, const std::vector<std::string>& words) {
  if (words.empty()) {
    return context.UsageError(self, Tr("show or send expected"));
  }
  const std::vector<std::string> rest(words.begin() + 1, words.end());
  if (words[0] == "show") {
    return RunMp3Show(context, self, rest);
  }
  if (words[0] == "send") {
    return RunMp3Send(context, self, rest);
  }
  return context.UsageError(self, Fill(Tr("unknown mp3 command %s"), {words[0]}));
}

}  // namespace zq::cli
