// Copying from the console's card to the PC. Names listed by the console are
// untrusted: none may lead a write outside the PC folder the person chose.
#include <filesystem>

#include "operations/device_operations.h"
#include "operations/operation_texts.h"
#include "operations/path_rules.h"
#include "platform/codepage.h"
#include "platform/utf8_path.h"

namespace zq {

// Copies one card folder into a PC folder of its PC name under pcParent, then its content depth
// first; it returns false at the first failure or refusal, and what was copied before that stays
// in place.
bool DeviceOperations::DownloadFolder(const std::string& consoleFolder,
                                      const std::string& pcParent) {
  std::string folder = WithoutSeparator(consoleFolder, kConsoleSeparator);
  // A folder name with no PC form stops the copy before any PC folder is made.
  const auto name = PcNameOf(LastComponent(folder, kConsoleSeparator));
  if (!name) {
    return FailWith(
        NamedError(text::kInvalidCharInFolderName, text::kFolderNameLabel, Cp949ToUtf8(folder)),
        false);
  }
  const std::string pcFolder = PcChild(pcParent, *name);
  // Creates the folder or, when one is there, merges into it; afterwards merging_ says whether
  // files already present may be skipped as current.
  if (!EnterPcFolder(pcFolder)) {
    return false;
  }

  EntryList entries;
  Status result = ListForCopy(folder, entries);
  if (result != status::kOk) {
    return Fail(StatusFamily::CopyListing, result, false);
  }
  // First pass, only while merging: each file whose PC copy is already current leaves the job
  // totals before the first file moves. Names that could lead outside pcFolder are never looked
  // up.
  for (const RemoteEntry& entry : entries) {
    const auto pcName = entry.type == 0 && merging_ ? PcNameOf(entry.name) : std::nullopt;
    if (const auto target = pcName && IsSafeChildName(*pcName)
                                ? PcFileFacts(PathFromUtf8(PcChild(pcFolder, *pcName)))
                                : std::nullopt) {
      DiscountCurrent(ConsoleChild(folder, entry.name), *target, CardFileFacts(entry));
    }
  }
  for (const RemoteEntry& entry : entries) {
    if (entry.name == "." || entry.name == "..") {
      continue;  // a folder's links to itself and its parent are not its content
    }
    // child is the card path the transfer reads; shown is the name the PC copy is written under.
    const std::string child = ConsoleChild(folder, entry.name);
    const auto shown = PcNameOf(entry.name);
    bool ok = true;
    if (entry.type == 0) {
      // A name that cannot be a PC file of its own stops the copy: skipping
      // it would report a copy with a file missing as done.
      ok = shown ? CopyFileToPc(child, &entry, pcFolder, *shown)
                 : FailWith(NamedError(text::kInvalidCharInFileName, text::kFileNameLabel,
                                       Cp949ToUtf8(child)),
                            false);
    } else if (entry.type == 1) {
      // Subfolders recurse with this folder as their PC parent; entries of any other type are
      // passed over without stopping the copy.
      ok = DownloadFolder(child, pcFolder);
    }
    if (!ok) {
      return false;
    }
  }
  return true;
}

// Receives one card file into pcFolder under fileName, showing the transfer window and its
// progress.
bool DeviceOperations::DownloadFile(const std::string& consolePath, const std::string& pcFolder,
                                    const std::string& fileName, bool hideAfterwards) {
  WaitCursor wait(ui_);
  PrepareTransferWindow();
  // The refusal comes before the transfer starts, so an unsafe name writes nothing to the PC.
  if (!IsSafeChildName(fileName)) {
    return FailWith(NamedError(text::kInvalidCharInFileName, text::kFileNameLabel, fileName),
                    hideAfterwards);
  }
  Status result = link_.TransferFile(consolePath, pcFolder, fileName, Direction::ToPc,
                                     StartShowing(fileName), ProgressShowing());
  // Recorded before the status check: a PC-side failure keeps the target path and the PC's error,
  // and any other result clears the one noted before.
  NotePcFailure(result, PcChild(pcFolder, fileName));
  if (result != status::kOk) {
    return Fail(StatusFamily::FileTransfer, result, hideAfterwards);
  }
  ui_.TransferSucceeded();
  HideIf(hideAfterwards);
  return true;
}

// Receives a card file into out instead of onto disk; on failure out is emptied, so a partial read
// is never handed back.
bool DeviceOperations::DownloadToMemory(const std::string& consolePath,
                                        const std::string& displayName, bool hideAfterwards,
                                        std::vector<std::uint8_t>& out) {
  WaitCursor wait(ui_);
  PrepareTransferWindow();
  Status result = link_.ReceiveFile(consolePath, displayName, out,
                                    StartShowing(Cp949ToUtf8(displayName)), ProgressShowing());
  if (result != status::kOk) {
    out.clear();
    return Fail(StatusFamily::FileTransfer, result, hideAfterwards);
  }
  ui_.TransferSucceeded();
  HideIf(hideAfterwards);
  return true;
}

}  // namespace zq
