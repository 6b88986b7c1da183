/*
 * Carries out the dialog's two actions on a selected card name. Both resolve the name through
 * LocateProgram into its executable and data folder. The two are then either removed from the card
 * together or downloaded together into a chosen PC folder. Each action returns true only after it
 * completes and shows its success message.
 */
#include "packages/uninstall.h"

#include "operations/path_rules.h"
#include "packages/installed_programs.h"
#include "platform/utf8_path.h"
#include "texts/text_mark.h"

namespace zq {

bool UninstallSelected(DeviceOperations& ops, const std::optional<std::string>& selected) {
  UserInterface& ui = ops.Ui();
  if (!selected) {
    ui.ShowMessage(Msg("please select an application to uninstall"));
    return false;
  }
  if (ui.Ask(Msg("do you REALLY want to uninstall this application?"), Buttons::YesNo) !=
      Answer::Yes) {
    return false;
  }
  // A name that cannot be located returns false with no message here.
  const auto targets = LocateProgram(*selected);
  if (!targets) {
    return false;
  }
  if (!ops.RemoveRemoteItems({targets->executable, targets->dataFolder}, true)) {
    return false;
  }
  ui.ShowMessage(Msg("uninstalled successfully"));
  return true;
}

bool BackUpSelected(DeviceOperations& ops, const std::optional<std::string>& selected,
                    const std::filesystem::path& programFolder) {
  UserInterface& ui = ops.Ui();
  if (!selected) {
    ui.ShowMessage(Msg("please select an application to back up"));
    return false;
  }
  // Offers programFolder/backup as the starting folder.
  const auto chosen =
      ui.ChooseFolder(Msg("select folder"), Utf8OfPath(programFolder / Msg("backup")));
  if (!chosen) {
    return false;
  }
  const auto targets = LocateProgram(*selected);
  if (!targets) {
    return false;
  }
  // A PC target folder ends in its separator.
  std::string pcTarget = *chosen;
  // A path without the separator gets one, and an empty choice becomes the separator alone.
  if (pcTarget.empty() || pcTarget.back() != kPcSeparator) {
    pcTarget += kPcSeparator;
  }
  if (!ops.DownloadItems({targets->executable, targets->dataFolder}, pcTarget, true)) {
    return false;
  }
  ui.ShowMessage(Msg("backed up successfully"));
  return true;
}

const char* ProgramActionCaption(ProgramAction action) {
  return action == ProgramAction::Uninstall ? Msg("uninstall") : Msg("backup");
}

}  // namespace zq
