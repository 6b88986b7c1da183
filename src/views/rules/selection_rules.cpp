/*
 * Turns a list view's selection and state into plain results for the window: the paths Copy takes,
 * the verdict on a new console folder's name, which context-menu entries are enabled, and the text
 * of the removal question. Each function reads only its arguments and keeps no state, so they can
 * be called in any order.
 */
#include "views/rules/selection_rules.h"

#include "texts/translate.h"
#include "views/rules/folder_path.h"
#include "views/rules/row_texts.h"

namespace zq {

std::vector<std::string> CollectSelection(std::string_view currentPath,
                                          const std::vector<SelectedRow>& rows) {
  std::vector<std::string> paths;
  const char separator = SeparatorOf(currentPath);
  for (const auto& row : rows) {
    // The parent row named kParentName stands for no item of its own, so Copy never carries it.
    if (row.rawName == kParentName) {
      continue;
    }
    // The name is appended directly, so currentPath is expected to end in its separator already;
    // e.g. "zq:\GAME\" and folder "SUB" give "zq:\GAME\SUB" followed by the separator.
    std::string path = std::string(currentPath) + row.rawName;
    if (row.isFolder) {
      path += separator;
    }
    paths.push_back(std::move(path));
  }
  return paths;
}

NewFolderVerdict CheckNewConsoleFolder(std::string_view name,
                                       const std::vector<std::string>& otherNames) {
  // The clash check runs first and ignores case, so a duplicate name that is also too long is
  // reported as AlreadyExists, not TooLong.
  for (const auto& other : otherNames) {
    if (SameNameIgnoringCase(other, name)) {
      return NewFolderVerdict::AlreadyExists;
    }
  }
  // The length is counted in bytes, so a name of five two-byte characters (10 bytes) is TooLong.
  if (name.size() > 8) {
    return NewFolderVerdict::TooLong;
  }
  if (name.empty()) {
    return NewFolderVerdict::Empty;
  }
  return NewFolderVerdict::Create;
}

ContextMenuState ContextMenuFor(bool anySelected, bool zqMode, bool copyListEmpty, int listStyle) {
  ContextMenuState state;
  state.copy = anySelected;
  state.remove = anySelected;
  // New folder needs no selection and stays off in zqMode.
  state.newFolder = !anySelected && !zqMode;
  state.paste = !copyListEmpty;
  // Only the low two bits are kept, so any listStyle maps into 0..3; e.g. 5 checks entry 1
  // (details).
  state.checkedStyle = listStyle & 3;
  return state;
}

}  // namespace zq

namespace zq {

std::string RemovalDetail(const std::vector<std::string>& names) {
  constexpr std::size_t kShown = 3;
  std::vector<std::string_view> listed;
  for (const std::string& name : names) {
    // The parent row is left out of both the count and the names shown.
    if (name != "..") {
      listed.push_back(name);
    }
  }
  if (listed.empty()) {
    return Tr("Nothing is selected: nothing will be removed.");
  }
  std::string shown;
  for (std::size_t i = 0; i < listed.size() && i < kShown; ++i) {
    shown += (i == 0 ? "" : ", ");
    shown += listed[i];
  }
  // With five names the first three are joined, then filled into "%s and 2 more".
  if (listed.size() > kShown) {
    shown = Fill(Tr("%s and %s more"), {shown, std::to_string(listed.size() - kShown)});
  }
  return listed.size() == 1
             ? Fill(Tr("1 item will be removed: %s"), {shown})
             : Fill(Tr("%s items will be removed: %s"), {std::to_string(listed.size()), shown});
}

}  // namespace zq
