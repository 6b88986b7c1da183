/*
 * Lists the programs installed on the console, one per line in list order, each name passed
 * through ShownCardText before printing; no arguments are taken.
 */
#include <ostream>

#include "cli/command_context.h"
#include "cli/command_table.h"
#include "cli/exit_status.h"
#include "operations/shown_names.h"
#include "packages/installed_programs.h"
#include "texts/translate.h"

namespace zq::cli {

// One name per line, sorted as the dialog's list box sorts them.
int RunGames(CommandContext& context, const Command& self, const std::vector<std::string>& words) {
  if (!words.empty()) {
    return context.UsageError(self, Tr("no arguments expected"));
  }
  DeviceOperations* device = context.Device();
  if (device == nullptr) {
    return kExitFailed;
  }
  auto names = ListInstalledPrograms(*device);
  // A listing that failed yields no names: nothing is printed and the status is failed.
  if (!names) {
    return kExitFailed;
  }
  for (const std::string& name : InListOrder(*names)) {
    context.Out() << ShownCardText(name) << '\n';
  }
  return kExitSuccess;
}

}  // namespace zq::cli
