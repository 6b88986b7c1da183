#include "cli/command_context.h"
#include "cli/command_table.h"
#include "cli/console_path.h"
#include "cli/exit_status.h"
#include "cli/folder_without_backslash.h"
#include "operations/operation_texts.h"
#include "operations/path_rules.h"
#include "operations/shown_names.h"
#include "texts/translate.h"

namespace zq::cli {

int RunRm(CommandContext& context, const Command& self, const std::vector<std::string>& words) {
  if (words.empty()) {
    return context.UsageError(self, Tr("at least one console path expected"));
  }
  std::vector<std::string> removalList;
  for (const std::string& word : words) {
    const auto path = ToConsolePath(word);
    if (!path) {
      return context.UsageError(self, Fill(Tr("not a console path: %s"), {word}));
    }
    if (WithoutTrailingBackslash(*path) == "zq:\\") {
      return context.UsageError(self, Tr("the card's root cannot be removed (see format)"));
    }
    removalList.push_back(*path);
  }
  DeviceOperations* device = context.Device();
  if (device == nullptr) {
    return kExitFailed;
  }
  // A folder goes only when the person wrote its backslash, as rm on the PC
  // removes a folder only with -r; a folder typed without it is named, and
  // nothing is removed.
  for (const std::string& path : removalList) {
    if (const auto folder = FolderNamedWithoutBackslash(device->Link(), path)) {
      const std::string shown = ShownCardText(*folder);
      context.Ui().ShowMessage(Fill(Tr("%1 is a folder: write %2 to remove it with all it holds"),
                                    {ShownCardText(path), shown}));
      return kExitFailed;
    }
  }
  return ExitFor(device->RemoveRemoteItems(removalList, true));
}

}  // namespace zq::cli
