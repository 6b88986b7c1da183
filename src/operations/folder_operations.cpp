// Creating and removing folders and files on the card, and formatting it.
#include <array>

#include "operations/device_operations.h"
#include "operations/operation_texts.h"
#include "operations/path_rules.h"
#include "platform/codepage.h"

namespace zq {

namespace {
// The end of a format may take this long after the console confirmed its start.
constexpr int kFormatSeconds = 60;
// The card's standard top-level folders, created again by FormatCardWithPrompt after each format.
// They follow the console path form: "zq" and backslashes.
constexpr std::array<const char*, 5> kStandardFolders = {"zq:\\GAME", "zq:\\MP3", "zq:\\ZQSYS",
                                                         "zq:\\ZQMM", "zq:\\ZQETC"};
}  // namespace

// For callers that want the "same folder already exists" message. The three-argument form only
// sets exists and leaves that message to its caller. Every other failure has already shown its own
// message.
bool DeviceOperations::CreateRemoteFolder(const std::string& fullPath, bool hideAfterwards) {
  bool exists = false;
  if (CreateRemoteFolder(fullPath, hideAfterwards, exists)) {
    return true;
  }
  return exists ? FailWith(text::kSameFolderExists, hideAfterwards) : false;
}

bool DeviceOperations::CreateRemoteFolder(const std::string& fullPath, bool hideAfterwards,
                                          bool& exists) {
  exists = false;
  WaitCursor wait(ui_);
  // With the trailing backslash removed, "zq:\A\B\" and "zq:\A\B" split the same way: parent
  // "zq:\A\" and name "B".
  std::string path = WithoutSeparator(fullPath, kConsoleSeparator);
  std::string parent = ParentWithSeparator(path, kConsoleSeparator);
  std::string name = LastComponent(path, kConsoleSeparator);
  ShowStep(text::kCreatingCaption, FillText(text::kCreatingLine, Cp949ToUtf8(name)),
           Animation::CreateFolder);
  ui_.ShowProgress();
  // The length is checked before the console is asked anything. A folder created at a path the
  // link cannot name again could never be listed or removed.
  if (!CheckCardPath(path, true)) {
    HideIf(hideAfterwards);
    return false;
  }

  bool found = false;
  // Existence is asked first (true: as a folder), so an existing folder is reported through exists
  // rather than as a failed create command.
  Status result = link_.EntryExists(parent, name, true, found);
  if (result != status::kOk) {
    return Fail(StatusFamily::FolderExists, result, hideAfterwards);
  }
  if (found) {
    exists = true;  // the caller says so
    // The progress window is left as it is, since the caller shows its message next.
    return false;
  }
  result = link_.CreateFolder(path);
  if (result != status::kOk) {
    return Fail(StatusFamily::CreateCommand, result, hideAfterwards);
  }
  HideIf(hideAfterwards);
  // Only a folder the console confirmed joins the tree.
  ui_.AddFolderNode(path + kConsoleSeparator);
  return true;
}

bool DeviceOperations::RemoveRemoteFile(const std::string& fullPath, bool hideAfterwards) {
  WaitCursor wait(ui_);
  ShowStep(text::kRemovingFileCaption, FillText(text::kRemovingFileLine, Cp949ToUtf8(fullPath)),
           Animation::Remove);
  ui_.ShowProgress();
  Status result = link_.RemoveFile(fullPath);
  if (result != status::kOk) {
    return Fail(StatusFamily::Remove, result, hideAfterwards);
  }
  HideIf(hideAfterwards);
  return true;
}

bool DeviceOperations::RemoveRemoteFolder(const std::string& fullPathWithoutSeparator,
                                          bool hideAfterwards) {
  WaitCursor wait(ui_);
  // Both the forms with and without a trailing backslash are accepted.
  std::string path = WithoutSeparator(fullPathWithoutSeparator, kConsoleSeparator);
  ShowStep(text::kRemovingFolderCaption, FillText(text::kRemovingFolderLine, Cp949ToUtf8(path)),
           Animation::Remove);
  ui_.ShowProgress();
  Status result = link_.RemoveFolder(path);
  if (result != status::kOk) {
    return Fail(StatusFamily::Remove, result, hideAfterwards);
  }
  HideIf(hideAfterwards);
  // Only a folder the console confirmed gone leaves the tree.
  ui_.RemoveFolderNode(path + kConsoleSeparator);
  return true;
}

bool DeviceOperations::RemoveRemoteItems(const std::vector<std::string>& removalList,
                                         bool hideAfterwards) {
  WaitCursor wait(ui_);
  for (const std::string& item : removalList) {
    // Dot entries in the list are passed over and never sent to the console.
    if (IsDotEntry(item)) {
      continue;
    }
    // A list item ending in a backslash is a folder. Each removal keeps the window open (false),
    // so it is hidden only once, at the end.
    bool ok = EndsWith(item, kConsoleSeparator)
                  ? RemoveRemoteFolder(WithoutSeparator(item, kConsoleSeparator), false)
                  : RemoveRemoteFile(item, false);
    // The loop stops at the first failure; items removed before it stay removed.
    if (!ok) {
      HideIf(hideAfterwards);
      return false;
    }
  }
  HideIf(hideAfterwards);
  return true;
}

bool DeviceOperations::FormatCardWithPrompt(bool hideAfterwards) {
  // Any answer but Yes ends the call with no message and false.
  if (ui_.Ask(text::kFormatQuestion, Buttons::YesNo, MessageIcon::Stop) != Answer::Yes) {
    return false;
  }
  WaitCursor wait(ui_);
  ShowStep(text::kFormattingCaption, text::kFormattingLine, Animation::Format);
  ui_.ShowProgress();
  Status result = link_.FormatCard(kFormatSeconds);
  if (result != status::kOk) {
    return Fail(StatusFamily::Format, result, hideAfterwards);
  }
  // Results are not checked: a folder that fails shows its message, yet the format still returns
  // true.
  for (const char* folder : kStandardFolders) {
    CreateRemoteFolder(folder, false);  // each shows its own message
  }
  HideIf(hideAfterwards);
  return true;
}

}  // namespace zq
