// Renaming a card file through the link's own commands, and a PC item in place.
#include "operations/rename_item.h"

#include <filesystem>
#include <system_error>

#include "operations/name_rules.h"
#include "operations/operation_texts.h"
#include "operations/path_rules.h"
#include "platform/card_text.h"
#include "platform/codepage.h"
#include "platform/utf8_path.h"

namespace zq {

namespace {

// The entry of `entries` named `name` (ignoring case, as the card does).
const RemoteEntry* FindEntry(const EntryList& entries, const std::string& name) {
  for (const RemoteEntry& entry : entries) {
    if (SameCardNameIgnoringCase(entry.name, name)) {
      return &entry;
    }
  }
  return nullptr;
}

// Refuses a card name the copy would refuse, with the copy's messages.
bool CardNameAllowed(DeviceOperations& operations, const std::string& folder,
                     const std::string& newName, std::string& cardName) {
  UserInterface& ui = operations.Ui();
  const auto storable = StorableCardName(newName);
  const char* fault = storable ? FileNameFault(*storable) : text::kInvalidCharInFileName;
  if (fault != nullptr) {
    ui.ShowMessage(NamedError(fault, text::kFileNameLabel, newName));
    return false;
  }
  cardName = *storable;
  return operations.CheckCardPath(ConsoleChild(folder, cardName), false);
}

}  // namespace

bool RenameCardFile(DeviceOperations& operations, const std::string& consolePath,
                    const std::string& newName) {
  UserInterface& ui = operations.Ui();
  LinkSession& link = operations.Link();
  const std::string folder = ParentWithSeparator(consolePath, kConsoleSeparator);
  const std::string oldName = LastComponent(consolePath, kConsoleSeparator);
  std::string cardName;
  if (!CardNameAllowed(operations, folder, newName, cardName)) {
    return false;
  }
  if (SameCardNameIgnoringCase(cardName, oldName)) {
    return true;  // the card keeps one name whatever its case
  }
  WaitCursor wait(ui);
  EntryList entries;
  if (const Status s = link.ListFolder(entries, folder, ListMode::Full); s != status::kOk) {
    ui.ShowMessage(StatusMessage(StatusFamily::CopyListing, s));
    return false;
  }
  const RemoteEntry* old = FindEntry(entries, oldName);
  if (old == nullptr || old->IsFolder()) {
    ui.ShowMessage(
        NamedError(text::kTargetPathMissing, text::kFileNameLabel, Cp949ToUtf8(consolePath)));
    return false;
  }
  if (FindEntry(entries, cardName) != nullptr) {
    ui.ShowMessage(
        NamedError(text::kSameNameExists, text::kFileNameLabel, Cp949ToUtf8(folder) + newName));
    return false;
  }
  const std::uint32_t size = old->size;
  std::uint32_t total = 0;
  std::uint32_t used = 0;
  std::uint32_t free = 0;
  // Both names are on the card together until the old one goes.
  if (link.QueryDiskInfo(total, used, free) == status::kOk && free < size) {
    ui.ShowMessage(text::kInsufficientSpace);
    return false;
  }

  std::vector<std::uint8_t> bytes;
  if (!operations.DownloadToMemory(consolePath, oldName, false, bytes) ||
      !operations.UploadBuffer(bytes, folder, cardName, false)) {
    ui.HideProgress();
    ui.NavigateTo({});
    return false;  // the old file is untouched; a stopped send left nothing
  }
  // The old file goes only once the new one is listed at its whole size.
  EntryList after;
  const Status listed = link.ListFolder(after, folder, ListMode::Full);
  const RemoteEntry* renamed = listed == status::kOk ? FindEntry(after, cardName) : nullptr;
  if (renamed == nullptr || renamed->IsFolder() || renamed->size != bytes.size()) {
    ui.HideProgress();
    ui.ShowMessage(
        NamedError(text::kRenameNotWhole, text::kFileNameLabel, Cp949ToUtf8(consolePath)));
    ui.NavigateTo({});
    return false;
  }
  const bool removed = operations.RemoveRemoteFile(consolePath, true);
  ui.NavigateTo({});
  return removed;
}

void RefuseCardFolderRename(UserInterface& ui, const std::string& consolePath) {
  ui.ShowMessage(NamedError(text::kCardFolderRename, text::kFolderNameLabel,
                            Cp949ToUtf8(WithoutSeparator(consolePath, kConsoleSeparator))));
}

bool RenamePcItem(UserInterface& ui, const std::string& pcPath, const std::string& newName) {
  const std::string path = WithoutSeparator(pcPath, kPcSeparator);
  const bool isFolder = EndsWith(pcPath, kPcSeparator);
  const char* label = isFolder ? text::kFolderNameLabel : text::kFileNameLabel;
  if (newName == LastComponent(path, kPcSeparator)) {
    return true;
  }
  const std::string target = ParentWithSeparator(path, kPcSeparator) + newName;
  if (!IsSafeChildName(newName)) {
    ui.ShowMessage(NamedError(
        isFolder ? text::kInvalidCharInFolderName : text::kInvalidCharInFileName, label, newName));
    return false;
  }
  std::error_code error;
  const std::filesystem::path to = PathFromUtf8(target);
  // A name that differs only in case may be the same item on a file system
  // that ignores case: that one is a rename, anything else there is taken.
  if (std::filesystem::exists(to, error) &&
      !std::filesystem::equivalent(to, PathFromUtf8(path), error)) {
    ui.ShowMessage(NamedError(text::kSameNameExists, label, target));
    return false;
  }
  std::filesystem::rename(PathFromUtf8(path), to, error);
  if (error) {
    ui.ShowMessage(NamedError(text::kFailedToRename, label, path), MessageIcon::Stop);
    return false;
  }
  ui.NavigateTo({});
  return true;
}

}  // namespace zq
