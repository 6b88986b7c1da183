// The 8.3 checks of a selection, made before anything is written to the card,
// and the check that the link can name each card path again later.
#include <filesystem>

#include "operations/device_operations.h"
#include "operations/name_rules.h"
#include "operations/operation_texts.h"
#include "operations/path_rules.h"
#include "operations/pc_folder.h"
#include "platform/codepage.h"
#include "platform/utf8_path.h"

namespace zq {

// The rules are checked on the CP949 name; a name with no CP949 form gets the invalid-character
// message. The PC name is shown in either case.
bool DeviceOperations::CheckFileName(const std::string& pcFileName,
                                     const std::string& consoleFolder) {
  auto cardName = StorableCardName(pcFileName);
  const char* fault = cardName ? FileNameFault(*cardName) : text::kInvalidCharInFileName;
  if (fault != nullptr) {
    ui_.ShowMessage(NamedError(fault, text::kFileNameLabel, pcFileName));
    return false;
  }
  // With no consoleFolder, only the name rules apply and no path length is checked.
  return consoleFolder.empty() || CheckCardPath(ConsoleChild(consoleFolder, *cardName), false);
}

bool DeviceOperations::CheckFolderNames(const std::string& pcFolderPath,
                                        const std::string& consoleParent) {
  std::string folder = WithoutSeparator(pcFolderPath, kPcSeparator);
  auto cardName = StorableCardName(LastComponent(folder, kPcSeparator));
  const char* fault = cardName ? FolderNameFault(*cardName) : text::kInvalidCharInFolderName;
  if (fault != nullptr) {
    ui_.ShowMessage(NamedError(fault, text::kFolderNameLabel, folder));
    return false;
  }
  // consoleFolder stays empty when no parent is given. The recursion then passes it on empty, so
  // path checks are skipped all the way down.
  std::string consoleFolder;
  if (!consoleParent.empty()) {
    consoleFolder = ConsoleChild(consoleParent, *cardName);
    if (!CheckCardPath(consoleFolder, true)) {
      return false;
    }
  }
  // A folder that cannot be read is caught by the space estimate before this.
  auto entries = ListPcFolder(PathFromUtf8(folder));
  if (!entries) {
    return true;
  }
  // The check walks depth-first and stops at the first refusal, which has already shown its
  // message.
  for (const PcEntry& entry : *entries) {
    bool ok = entry.isFolder ? CheckFolderNames(PcChild(folder, entry.name), consoleFolder)
                             : CheckFileName(entry.name, consoleFolder);
    if (!ok) {
      return false;
    }
  }
  return true;
}

// The path in the message is the UTF-8 form, without the trailing backslash.
bool DeviceOperations::CheckCardPath(const std::string& consolePath, bool isFolder) {
  if (isFolder ? ConsoleFolderPathFits(consolePath) : ConsoleFilePathFits(consolePath)) {
    return true;
  }
  ui_.ShowMessage(NamedError(text::kTooLongPath,
                             isFolder ? text::kFolderNameLabel : text::kFileNameLabel,
                             Cp949ToUtf8(WithoutSeparator(consolePath, kConsoleSeparator))));
  return false;
}

}  // namespace zq
