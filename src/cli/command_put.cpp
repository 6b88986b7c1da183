#include "cli/command_context.h"
#include "cli/command_table.h"
#include "cli/console_path.h"
#include "cli/copy_options.h"
#include "cli/exit_status.h"
#include "cli/pc_path.h"
#include "operations/operation_texts.h"
#include "operations/status_messages.h"
#include "texts/translate.h"

namespace zq::cli {

// put and get call the upload and download halves of the window's paste
// directly: the paste itself reports success whatever the copy did, and a
// command line must know.

int RunPut(CommandContext& context, const Command& self,
           const std::vector<std::string>& arguments) {
  const CopyOptions options = SplitCopyOptions(arguments);
  const std::vector<std::string>& words = options.paths;
  if (words.size() < 2) {
    return context.UsageError(self, Tr("PC files or folders and one console folder expected"));
  }
  const auto target = ToConsoleFolder(words.back());
  if (!target) {
    return context.UsageError(
        self, Fill(Tr("not a console folder: %s"), {words.empty() ? std::string() : words.back()}));
  }
  std::vector<std::string> copyList;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    const auto item = ExistingPcItem(words[i]);
    if (!item) {
      context.Ui().ShowMessage(NamedError(text::kFailedToOpenFile, text::kFileNameLabel, words[i]));
      return kExitFailed;
    }
    copyList.push_back(*item);
  }
  DeviceOperations* device = context.Device();
  if (device == nullptr) {
    return kExitFailed;
  }
  ApplyCopyOptions(options, context.Ui(), *device);
  const bool copied = device->UploadItems(copyList, *target, true);
  PrintCopySummary(context.Out(), options, device->LastCopyTally(), copied);
  return context.TransferExit(copied);
}

}  // namespace zq::cli
