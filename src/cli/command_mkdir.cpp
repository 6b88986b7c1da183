/*
 * Creates one folder on the console's card from a console path. It refuses the card's root and a
 * last name longer than 8 bytes.
 */
#include "cli/command_context.h"
#include "cli/command_table.h"
#include "cli/console_path.h"
#include "cli/exit_status.h"
#include "operations/operation_texts.h"
#include "operations/path_rules.h"
#include "texts/translate.h"

namespace zq::cli {

int RunMkdir(CommandContext& context, const Command& self, const std::vector<std::string>& words) {
  if (words.size() != 1) {
    return context.UsageError(self, Tr("one console folder expected"));
  }
  const auto path = ToConsolePath(words[0]);
  if (!path) {
    return context.UsageError(
        self, Fill(Tr("not a console folder: %s"), {words.empty() ? std::string() : words.back()}));
  }
  // The trailing backslash is dropped so the last component is the folder's name: "zq:\GAMES\"
  // gives "GAMES".
  const std::string fullPath = WithoutTrailingBackslash(*path);
  const std::string name = LastComponent(fullPath, kConsoleSeparator);
  // Only the root is named when the last component is empty or is the drive itself, "zq:".
  if (name.empty() || name == "zq:") {
    return context.UsageError(self, Tr("the card's root exists already"));
  }
  DeviceOperations* device = context.Device();
  if (device == nullptr) {
    return kExitFailed;
  }
  // The window's New folder refuses a name longer than the card holds
  // before it asks the console anything; so does mkdir.
  if (name.size() > 8) {
    context.Ui().ShowMessage(text::kTooLongFileName, MessageIcon::None, "ERROR");
    return kExitFailed;
  }
  return ExitFor(device->CreateRemoteFolder(fullPath, true));
}

}  // namespace zq::cli
