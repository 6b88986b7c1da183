// Paste: the clipboard's items copied into the folder shown, in either direction.
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>

#include "operations/device_operations.h"
#include "operations/operation_texts.h"
#include "operations/path_rules.h"
#include "operations/pc_folder.h"
#include "platform/codepage.h"
#include "platform/utf8_path.h"

namespace zq {

// The first item's side sets the direction for the whole list. The result says only whether the
// copy was started: the results of UploadItems and DownloadItems are dropped, their failures
// having been shown inside them.
bool DeviceOperations::CopyItems(const std::vector<std::string>& copyList,
                                 const std::string& target) {
  if (copyList.empty()) {
    return true;
  }
  bool fromConsole = IsConsolePath(copyList.front());
  bool toConsole = IsConsolePath(target);
  if (fromConsole == toConsole) {
    ui_.ShowMessage(text::kSameSideCopy);
    return false;
  }
  {
    // The wait cursor is scoped to the copy, so it is gone before the view is refreshed.
    WaitCursor wait(ui_);
    if (toConsole) {
      UploadItems(copyList, target, true);
    } else {
      DownloadItems(copyList, target, true);
    }
  }
  // Whatever was copied before a failure is on its side now: show it.
  ui_.NavigateTo({});
  return true;
}

// Checks space, then every name, then case collisions, all before anything is written, so a
// refused copy leaves the card untouched; only then are items copied in list order.
bool DeviceOperations::UploadItems(const std::vector<std::string>& copyList,
                                   const std::string& consoleTarget, bool hideAfterwards) {
  ShowStep(text::kCopyingCaption, {}, Animation::Transfer, true);
  ui_.ShowProgress();
  std::uint32_t total = 0;
  std::uint32_t used = 0;
  std::uint32_t free = 0;
  // ReadDiskInfo also refreshes the disk text and shows its own failure.
  if (!ReadDiskInfo(total, used, free)) {
    HideIf(hideAfterwards);
    return false;
  }

  // Space, before anything is written.
  std::uint64_t needed = 0;
  bool unreadable = false;
  for (const std::string& item : copyList) {
    // Each item's size on the card is summed; for example free 1000 and needed 1200 refuse the
    // copy. An unreadable item stops the sum and shows both its own message and the space message.
    auto bytes = EstimateCardBytes(PathFromUtf8(WithoutSeparator(item, kPcSeparator)));
    if (!bytes) {
      ui_.ShowMessage(text::kFailedToOpenFile);
      unreadable = true;
      break;
    }
    needed += *bytes;
  }
  if (unreadable || free < needed) {
    return FailWith(text::kInsufficientSpace, hideAfterwards);
  }

  // Names, before anything is written.
  for (const std::string& item : copyList) {
    // A trailing PC separator marks a folder, whose whole tree's names are checked; a file checks
    // only its last component.
    bool ok = EndsWith(item, kPcSeparator)
                  ? CheckFolderNames(WithoutSeparator(item, kPcSeparator), consoleTarget)
                  : CheckFileName(LastComponent(item, kPcSeparator), consoleTarget);
    if (!ok) {
      HideIf(hideAfterwards);
      return false;
    }
  }
  if (!CheckCaseCollisions(copyList)) {
    HideIf(hideAfterwards);
    return false;
  }

  std::string folder = WithoutSeparator(consoleTarget, kConsoleSeparator);
  BeginCopyJob();
  const JobEnd jobEnd{*this};
  BeginUploadJob(copyList);
  // The target is listed once, at the first file item; a list of folders alone never lists it.
  std::optional<EntryList> present;  // the target's entries, listed before its first file
  for (const std::string& item : copyList) {
    if (!EndsWith(item, kPcSeparator) && !present) {
      const Status listed =
          link_.ListFolder(present.emplace(), ConsoleFolder(folder), ListMode::Full);
      if (listed != status::kOk) {
        return Fail(StatusFamily::CopyListing, listed, hideAfterwards);
      }
      std::vector<std::string> files;
      std::copy_if(copyList.begin(), copyList.end(), std::back_inserter(files),
                   [](const std::string& path) { return !EndsWith(path, kPcSeparator); });
      // Every file item of the list is discounted here at once, so merged files that are already
      // current leave the job totals before any transfer.
      DiscountCurrentOnCard(files, *present);
    }
    // Files are matched against present for the replace question; folders go through UploadFolder.
    bool ok = EndsWith(item, kPcSeparator) ? UploadFolder(item, folder)
                                           : CopyFileToCard(item, folder, *present);
    if (!ok) {
      HideIf(hideAfterwards);
      return false;
    }
  }
  HideIf(hideAfterwards);
  return true;
}

// Unlike the upload, names are checked one item at a time during the copy, so an item with no PC
// name stops it after the earlier items were written.
bool DeviceOperations::DownloadItems(const std::vector<std::string>& copyList,
                                     const std::string& pcTarget, bool hideAfterwards) {
  ShowStep(text::kCopyingCaption, {}, Animation::Transfer, true);
  ui_.ShowProgress();
  BeginCopyJob();
  const JobEnd jobEnd{*this};
  if (!BeginDownloadJob(copyList)) {
    HideIf(hideAfterwards);
    return false;
  }
  for (const std::string& item : copyList) {
    if (IsDotEntry(item)) {
      continue;  // the "." and ".." of a listing are not items of their own
    }
    bool ok = true;
    // A trailing console separator marks a folder item.
    if (EndsWith(item, kConsoleSeparator)) {
      ok = DownloadFolder(WithoutSeparator(item, kConsoleSeparator), pcTarget);
    } else if (const auto name = PcNameOf(LastComponent(item, kConsoleSeparator))) {
      // nullptr makes CopyFileToPc list the item's folder for its size and date when a PC file of
      // that name already exists.
      ok = CopyFileToPc(item, nullptr, pcTarget, *name);
    } else {
      ui_.ShowMessage(
          NamedError(text::kInvalidCharInFileName, text::kFileNameLabel, Cp949ToUtf8(item)));
      ok = false;
    }
    if (!ok) {
      HideIf(hideAfterwards);
      return false;
    }
  }
  HideIf(hideAfterwards);
  return true;
}

}  // namespace zq
