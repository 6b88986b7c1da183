// Copying from the PC to the console's card.
#include <filesystem>
#include <system_error>

#include "operations/copy_texts.h"
#include "operations/device_operations.h"
#include "operations/name_rules.h"
#include "operations/operation_texts.h"
#include "operations/path_rules.h"
#include "operations/pc_folder.h"
#include "platform/codepage.h"
#include "platform/utf8_path.h"

namespace zq {

// Copies the PC folder into a card folder of the same name under consoleParent, and recurses into
// its subfolders. It returns false at the first item that fails or is stopped. Items copied before
// that point stay on the card.
bool DeviceOperations::UploadFolder(const std::string& pcFolder, const std::string& consoleParent) {
  ui_.SetAnimation(Animation::Transfer);
  ui_.ShowProgress();
  // Stripping the trailing separator first lets LastComponent return the folder's own name rather
  // than an empty last part.
  std::string folder = WithoutSeparator(pcFolder, kPcSeparator);
  std::string name = LastComponent(folder, kPcSeparator);
  // StorableCardName yields no value for a name the card cannot store, so the folder is refused
  // before anything is created on the card.
  auto cardName = StorableCardName(name);
  if (!cardName) {
    return FailWith(NamedError(text::kInvalidCharInFolderName, text::kFolderNameLabel, folder),
                    false);
  }
  std::string consoleFolder = ConsoleChild(consoleParent, *cardName);
  EntryList present;
  // EnterCardFolder creates the card folder, or reuses it when merging, and fills present with
  // what it holds. It has already shown its own failure, so only false is returned here.
  if (!EnterCardFolder(consoleFolder, present)) {
    return false;
  }
  auto entries = ListPcFolder(PathFromUtf8(folder));
  if (!entries) {
    return FailWith(text::kFailedToOpenFile, false);
  }
  // Only this folder's files are discounted here, before the first of them moves. Each subfolder's
  // files are discounted by the recursive call for that subfolder, against that folder's own
  // present listing.
  if (merging_) {
    std::vector<std::string> files;
    for (const PcEntry& entry : *entries) {
      if (!entry.isFolder) {
        files.push_back(PcChild(folder, entry.name));
      }
    }
    DiscountCurrentOnCard(files, present);
  }
  // Entries go in listing order. A subfolder's whole content is sent before the next entry of this
  // folder.
  for (const PcEntry& entry : *entries) {
    std::string path = PcChild(folder, entry.name);
    bool ok = entry.isFolder ? UploadFolder(path, consoleFolder)
                             : CopyFileToCard(path, consoleFolder, present);
    if (!ok) {
      return false;
    }
  }
  return true;
}

bool DeviceOperations::UploadFile(const std::string& pcPath, const std::string& consoleFolder,
                                  bool hideAfterwards) {
  WaitCursor wait(ui_);
  PrepareTransferWindow();
  std::string name = LastComponent(pcPath, kPcSeparator);
  // The card stores the CP949 form of the name. A name with no such form is refused, showing the
  // PC name.
  auto cardName = StorableCardName(name);
  if (!cardName) {
    return FailWith(NamedError(text::kInvalidCharInFileName, text::kFileNameLabel, name),
                    hideAfterwards);
  }
  if (BaseNameTooLong(*cardName)) {
    return FailWith(text::kTooLongFileName, hideAfterwards);
  }
  // The full card path is checked before any data is sent, because a file the console took at a
  // path the link cannot name again could not be read or removed later.
  if (!CheckCardPath(ConsoleChild(consoleFolder, *cardName), false)) {
    HideIf(hideAfterwards);
    return false;
  }
  // This form of file_size reports failure through sizeError instead of throwing. In that case 0
  // is passed on as the size, which SendToCard uses only to settle a send that did not finish.
  std::error_code sizeError;
  const std::uint64_t size = std::filesystem::file_size(PathFromUtf8(pcPath), sizeError);
  bool oldFileKept = false;
  const Status result = SendToCard(
      consoleFolder, *cardName, sizeError ? 0 : size,
      [&] {
        return link_.TransferFile(pcPath, ConsoleFolder(consoleFolder), *cardName,
                                  Direction::ToConsole, StartShowing(name), ProgressShowing());
      },
      oldFileKept);
  // Every result is passed on, success included; NotePcFailure keeps a path only for a PC-side
  // failure.
  NotePcFailure(result, pcPath);
  if (result != status::kOk) {
    return FailSend(result, oldFileKept, Cp949ToUtf8(ConsoleChild(consoleFolder, *cardName)),
                    hideAfterwards);
  }
  ui_.TransferSucceeded();
  HideIf(hideAfterwards);
  return true;
}

// Sends bytes from memory under fileName, which is already a card name. So only the path length is
// checked, and no PC failure is noted.
bool DeviceOperations::UploadBuffer(std::span<const std::uint8_t> bytes,
                                    const std::string& consoleFolder, const std::string& fileName,
                                    bool hideAfterwards) {
  WaitCursor wait(ui_);
  PrepareTransferWindow();
  if (!CheckCardPath(ConsoleChild(consoleFolder, fileName), false)) {
    HideIf(hideAfterwards);
    return false;
  }
  bool oldFileKept = false;
  const Status result = SendToCard(
      consoleFolder, fileName, bytes.size(),
      [&] {
        return link_.SendFile(bytes, ConsoleFolder(consoleFolder), fileName,
                              StartShowing(Cp949ToUtf8(fileName)), ProgressShowing());
      },
      oldFileKept);
  if (result != status::kOk) {
    return FailSend(result, oldFileKept, Cp949ToUtf8(ConsoleChild(consoleFolder, fileName)),
                    hideAfterwards);
  }
  ui_.TransferSucceeded();
  HideIf(hideAfterwards);
  return true;
}

// The card is listed under the name before the send. If the send then fails, the listing can tell
// an untouched old file from a part. oldFileKept stays false after a send that succeeds.
Status DeviceOperations::SendToCard(const std::string& consoleFolder, const std::string& cardName,
                                    std::uint64_t size, const std::function<Status()>& send,
                                    bool& oldFileKept) {
  const ListedBefore before = ListBeforeSend(consoleFolder, cardName);
  const Status result = send();
  oldFileKept =
      result != status::kOk && SettleUnfinishedSend(consoleFolder, cardName, before, size, result);
  return result;
}

bool DeviceOperations::FailSend(Status result, bool oldFileKept, const std::string& shownPath,
                                bool hideAfterwards) {
  if (!oldFileKept) {
    return Fail(StatusFamily::FileTransfer, result, hideAfterwards);
  }
  // stopped_ is set here because this path bypasses Fail, so callers still learn that the person
  // stopped the transfer.
  stopped_ = result == status::kStopped;
  // When the I/O failure came from the console leaving, that reason replaces the status's usual
  // text. In either case the note about the unchanged old file follows on the next line.
  const std::string message = result == status::kIoFailed && link_.ConsoleLeft()
                                  ? std::string(text::kConsoleEndedTransfer)
                                  : StatusMessage(StatusFamily::FileTransfer, result);
  return FailWith(
      NamedError(message + "\n" + text::kOldFileUnchanged, text::kFileNameLabel, shownPath),
      hideAfterwards);
}

}  // namespace zq
