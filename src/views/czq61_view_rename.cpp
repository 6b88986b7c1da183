// Renaming the list's one selected item: its name edited in place (F2, the
// menus), then renamed as its side allows.
#include <QAbstractItemView>

#include "operations/path_rules.h"
#include "operations/rename_item.h"
#include "views/czq61_view.h"
#include "views/czq_tree_view.h"
#include "views/list_model.h"

namespace zq {

void CZQ61View::OnRename() {
  if (currentPath_.empty() || newFolderPending_) {
    return;
  }
  const std::vector<int> rows = SelectedRows();
  const std::vector<std::string> paths = SelectedPaths();
  if (rows.size() != 1 || paths.size() != 1) {
    return;  // one item at a time; the parent row is no item
  }
  const std::string& path = paths.front();
  if (IsConsolePath(path) && EndsWith(path, kConsoleSeparator)) {
    RefuseCardFolderRename(context_.ui, path);
    return;
  }
  renamePath_ = path;
  model_->SetEditableRow(rows.front());
  const QModelIndex name = model_->index(rows.front(), 0);
  newFolderRow_ = QPersistentModelIndex(name);
  QAbstractItemView* view = ActiveView();
  view->setFocus();
  view->scrollTo(name);
  view->setCurrentIndex(name);
  // The edit holds the list as the new-folder edit does, until it ends.
  newFolderPending_ = true;
  view->edit(name);
}

void CZQ61View::FinishRename(bool cancelled) {
  const std::string path = std::move(renamePath_);
  renamePath_.clear();
  const QString typed = newFolderRow_.isValid() ? model_->Row(newFolderRow_.row()).name : QString();
  newFolderRow_ = QPersistentModelIndex();
  const std::string oldName =
      LastComponent(path, IsConsolePath(path) ? kConsoleSeparator : kPcSeparator);
  if (cancelled || typed.isEmpty() || typed.toStdString() == oldName) {
    RefillList();  // the row shows its own name again
    return;
  }
  if (IsConsolePath(path)) {
    RenameCardFile(context_.operations, path, typed.toStdString());
  } else if (RenamePcItem(context_.ui, path, typed.toStdString()) && EndsWith(path, kPcSeparator) &&
             tree_ != nullptr) {
    tree_->FolderGainedSubfolder(currentPath_);  // its node reads the new name
  }
  RefillList();
}

}  // namespace zq
