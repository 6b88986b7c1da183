/*
 * Builds the file list: one ListModel is shown by a QListView for the three icon styles and by a
 * QTreeView for details, stacked so that one shows at a time. Both views share one selection
 * model, so the selection survives a style switch. Their drags, double clicks, context menus,
 * closed editors and key presses all lead into this class. Copy, Delete and navigation first end a
 * pending new-folder edit, then act on the sorted selected rows through context_.operations and
 * refill the list.
 */
#include "views/czq61_view.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "operations/rename_item.h"
#include "platform/codepage.h"
#include "texts/translate.h"
#include "views/czq_tree_view.h"
#include "views/list_model.h"
#include "views/name_edit_delegate.h"
#include "views/refill_safe_selection.h"
#include "views/rules/folder_path.h"
#include "views/rules/listing_rules.h"
#include "views/rules/selection_rules.h"
#include "views/view_icons.h"
#include "views/view_texts.h"

namespace zq {

namespace {

// The details style: a tree view showing the list's four columns.
class DetailsStyleView : public QTreeView {
 public:
  explicit DetailsStyleView(std::function<void()> onDrag) : onDrag_(std::move(onDrag)) {}

 protected:
  // Replaces Qt's own drag and ignores the actions it offers; the callback builds and runs the
  // list's drag.
  void startDrag(Qt::DropActions) override { onDrag_(); }

 private:
  std::function<void()> onDrag_;
};

// The three icon styles: a list view showing the Name column.
class IconsStyleView : public QListView {
 public:
  explicit IconsStyleView(std::function<void()> onDrag) : onDrag_(std::move(onDrag)) {}

 protected:
  // As in the details style: the drag comes from the owning list.
  void startDrag(Qt::DropActions) override { onDrag_(); }

 private:
  std::function<void()> onDrag_;
};

// The settings both views share. The views never start an edit on a click or key, they only drag
// out, and they report right clicks as customContextMenuRequested.
void PrepareView(QAbstractItemView* view) {
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setDragEnabled(true);
  view->setDragDropMode(QAbstractItemView::DragOnly);
  view->setContextMenuPolicy(Qt::CustomContextMenu);
}

}  // namespace

CZQ61View::CZQ61View(ExplorerContext& context, QWidget* parent)
    : QWidget(parent), context_(context), model_(new ListModel(this)) {
  stack_ = new QStackedWidget(this);
  // The views start without a parent; addWidget below reparents them to the stack.
  icons_ = new IconsStyleView([this] { StartDrag(); });
  details_ = new DetailsStyleView([this] { StartDrag(); });
  stack_->addWidget(icons_);
  stack_->addWidget(details_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(stack_);

  details_->setModel(model_);
  icons_->setModel(model_);
  // The icon view takes the details view's selection model, so there is one selection for all
  // styles; for that reason SelectedRows reads only details_.
  icons_->setSelectionModel(details_->selectionModel());
  details_->setRootIsDecorated(false);
  details_->setItemsExpandable(false);
  details_->setUniformRowHeights(true);
  details_->header()->setSectionsClickable(true);
  details_->header()->setStretchLastSection(false);
  PrepareView(details_);
  PrepareView(icons_);

  for (QAbstractItemView* view :
       {static_cast<QAbstractItemView*>(details_), static_cast<QAbstractItemView*>(icons_)}) {
    connect(view, &QAbstractItemView::doubleClicked, this, &CZQ61View::OnDoubleClick);
    // The delegate is parented to its view and is deleted with it.
    auto* delegate = new NameEditDelegate(view);
    view->setItemDelegate(delegate);
    connect(delegate, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
              // Qt gives RevertModelCache when an edit is abandoned, for example with Escape, so
              // that hint counts as cancelled.
              OnEditorClosed(hint == QAbstractItemDelegate::RevertModelCache);
            });
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& pos) {
      // The menu is built anew on each request, so its graying matches the selection at that
      // moment. deleteLater frees it once exec has returned.
      QMenu* menu = BuildContextMenu(this);
      menu->exec(view->viewport()->mapToGlobal(pos));
      menu->deleteLater();
    });
    // Sends both views' events through eventFilter: desktop drops and the list's keys.
    view->installEventFilter(this);
    RefillSafeSelection::Attach(view);
  }
  connect(details_->header(), &QHeaderView::sectionClicked, this, &CZQ61View::OnHeaderClicked);
  // Details shows first, matching the initial style_ of kDetails.
  stack_->setCurrentWidget(details_);
  for (QWidget* view : {static_cast<QWidget*>(details_), static_cast<QWidget*>(icons_)}) {
    view->setAccessibleName(QString::fromUtf8(Tr(text::kFileListName)));
  }
  PrepareDesktopExchange();
}

CZQ61View::~CZQ61View() {
  // Card files offered by Copy are withdrawn first, because their fetch calls back into this view.
  WithdrawCardFilesFromClipboard();
  // The host leaves: tell the console and close the pipes. A link that never
  // opened has nothing to say goodbye to.
  if (context_.operations.Link().IsConnected()) {
    context_.operations.DisconnectDevice();
  }
}

QAbstractItemView* CZQ61View::ActiveView() const {
  // Every style other than details is shown by the icon view.
  return style_ == kDetails ? static_cast<QAbstractItemView*>(details_)
                            : static_cast<QAbstractItemView*>(icons_);
}

void CZQ61View::NavigateTo(const std::string& path) {
  EndNewFolderEdit();  // in the folder it was started in
  // An empty path keeps currentPath_, so the call refills the folder already shown.
  if (!path.empty()) {
    currentPath_ = path;
  }
  // The tree follows the list only once it is set and a folder is known.
  if (tree_ != nullptr && !currentPath_.empty()) {
    tree_->SelectFolder(currentPath_);
  }
  RefillList();
}

// A linear search by display text; the first matching row wins.
int CZQ61View::RowOfName(const QString& name) const {
  for (int row = 0; row < model_->rowCount(); ++row) {
    if (model_->Row(row).name == name) {
      return row;
    }
  }
  return -1;
}

std::vector<QString> CZQ61View::RowNames() const {
  std::vector<QString> names;
  for (const ListRow& row : model_->Rows()) {
    names.push_back(row.name);
  }
  return names;
}

QString CZQ61View::RowNameAt(int row) const {
  return row >= 0 && row < model_->rowCount() ? model_->Row(row).name : QString();
}

std::vector<int> CZQ61View::SelectedRows() const {
  std::vector<int> rows;
  // Only column 0 indexes, one for each selected row; they are sorted so that commands act in row
  // order.
  for (const QModelIndex& index : details_->selectionModel()->selectedRows(0)) {
    rows.push_back(index.row());
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

void CZQ61View::CollectSelection() {
  EndNewFolderEdit();
  std::vector<SelectedRow> selected;
  for (int row : SelectedRows()) {
    const ListRow& cells = model_->Row(row);
    // The path uses the raw name, as the card or disk holds it, not the display text; whether the
    // row is a folder is read from its Type text.
    selected.push_back({cells.rawName, IsFolderRow(cells.type.toStdString())});
  }
  copyList_ = zq::CollectSelection(currentPath_, selected);
  // copyList_ is now newer than the clipboard, so Paste copies it rather than the file manager's
  // files.
  clipboardNewer_ = false;
}

void CZQ61View::OnCopy() {
  CollectSelection();
  PutSelectionOnClipboard();
}

void CZQ61View::OnPaste() {
  if (currentPath_.empty()) {
    return;  // no folder shown yet: nowhere to paste
  }
  // This replaces copyList_ with the file manager's files only when copyList_ is empty or the
  // clipboard is newer.
  TakeClipboardFiles();
  context_.operations.CopyItems(copyList_, currentPath_);
}

void CZQ61View::OnRefresh() {
  WaitCursor wait(context_.ui);
  RefillList();
}

void CZQ61View::OnDelete() {
  // A new folder being named is made (or refused) first, as before any
  // other command on the rows: the question then names rows that exist, and
  // the folder is not made while the question is up.
  EndNewFolderEdit();
  constexpr const char* kQuestion = Msg("do you want to remove?");
  // For the card the question lists the selected names; for the PC it is a plain Ok/Cancel.
  if (IsConsolePath(currentPath_)) {
    std::vector<std::string> names;
    for (int row : SelectedRows()) {
      names.push_back(RowNameAt(row).toStdString());
    }
    if (context_.ui.AskBeforeDestroying(kQuestion, RemovalDetail(names)) != Answer::Ok) {
      return;
    }
  } else if (context_.ui.Ask(kQuestion, Buttons::OkCancel) != Answer::Ok) {
    // Nothing on the PC is removed: the question promises no removal.
    return;
  }
  WaitCursor wait(context_.ui);
  // The selection is collected after the answer, so copyList_ holds the rows selected then.
  CollectSelection();
  if (!copyList_.empty()) {
    if (IsConsolePath(currentPath_)) {
      context_.operations.RemoveRemoteItems(copyList_, true);
    } else {
      // PC items are never removed here, yet the list is still refilled.
      context_.ui.ShowMessage(Msg("removing file or folder in PC is not allowed"));
    }
    RefillList();
  }
}

void CZQ61View::FormatAndRefill() {
  // Refills only when the format reports success.
  if (context_.operations.FormatCardWithPrompt(true)) {
    RefillList();
  }
}

void CZQ61View::OnDoubleClick(const QModelIndex& index) {
  // Rejects an invalid index, such as the one Enter passes when nothing is selected.
  if (!index.isValid() || index.row() >= model_->rowCount()) {
    return;
  }
  WaitCursor wait(context_.ui);
  const QString type = model_->Row(index.row()).type;
  const std::string raw = model_->Row(index.row()).rawName;
  // The parent row goes up. Other folders are entered by appending the raw name and the current
  // path's separator to currentPath_.
  if (IsFolderRow(type.toStdString())) {
    if (raw == kParentName) {
      NavigateTo(ParentFolderPath(currentPath_));
    } else {
      NavigateTo(currentPath_ + raw + SeparatorOf(currentPath_));
    }
    return;
  }
  // Only a PC file with a .zpk extension, in any case, reaches the install hook, and only when the
  // hook is set; any other file does nothing.
  if (!IsConsolePath(currentPath_)) {
    const auto dot = raw.rfind('.');
    if (dot != std::string::npos && SameNameIgnoringCase(raw.substr(dot + 1), "ZPK") &&
        onInstallPackage) {
      onInstallPackage(currentPath_ + raw);
    }
  }
}

QMenu* CZQ61View::BuildContextMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  // The graying depends on whether rows are selected, the mode, whether copyList_ is empty, and
  // the style.
  const ContextMenuState state =
      ContextMenuFor(!SelectedRows().empty(), context_.isZqMode(), copyList_.empty(), style_);
  // The action is connected without a context object, so the slot lives as long as the menu.
  auto add = [menu](const QString& text, bool enabled, auto slot) {
    QAction* action = menu->addAction(text);
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, slot);
    return action;
  };
  add(Tr("&New folder"), state.newFolder, [this] { OnNewFolder(); });
  menu->addSeparator();
  add(Tr("&Copy"), state.copy, [this] { OnCopy(); });
  add(Tr("&Paste"), state.paste, [this] { OnPaste(); });
  add(Tr("&Delete"), state.remove, [this] { OnDelete(); });
  // Rename is enabled only when exactly one row is selected.
  add(QString::fromUtf8(Tr(text::kRenameCommand)), SelectedRows().size() == 1,
      [this] { OnRename(); });
  menu->addSeparator();
  const struct {
    const char* text;
    int style;
  } styles[] = {{Msg("Lar&ge Icon"), kLargeIcons},
                {Msg("S&mall Icons"), kSmallIcons},
                {Msg("&List"), kList},
                {Msg("&Details"), kDetails}};
  for (const auto& entry : styles) {
    // Each style action switches the list and tells the frame through listStyleChanged; the
    // current style's action is checked.
    QAction* action = add(Tr(entry.text), true, [this, style = entry.style] {
      SetListStyle(style);
      emit listStyleChanged(style);
    });
    action->setCheckable(true);
    action->setChecked(state.checkedStyle == entry.style);
  }
  menu->addSeparator();
  QMenu* arrange = menu->addMenu(Tr("Arrange &Icons"));
  // Name, Type, Size and Date are the columns 0, 2, 1 and 3.
  const struct {
    const char* text;
    int column;
  } arrangeEntries[] = {
      {Msg("by &Name"), 0}, {Msg("by &Type"), 2}, {Msg("by Si&ze"), 1}, {Msg("by &Date"), 3}};
  for (const auto& entry : arrangeEntries) {
    QAction* action = arrange->addAction(Tr(entry.text));
    // Like a header click, this toggles the column's direction first and then sorts by the column.
    connect(action, &QAction::triggered, this, [this, column = entry.column] {
      directions_.Toggle(column);
      SortBy(column);
    });
  }
  menu->addSeparator();
  add(Tr("&Refresh"), true, [this] { OnRefresh(); });
  return menu;
}

bool CZQ61View::eventFilter(QObject* watched, QEvent* event) {
  // Desktop drops are tried first, for any watched object.
  if (HandleDesktopDrop(watched, event)) {
    return true;
  }
  // The list keys come next. While a new folder is being named HandleListKey declines every key,
  // but Delete, Ctrl+C and Ctrl+V below still act.
  if (event->type() == QEvent::KeyPress && (watched == details_ || watched == icons_) &&
      HandleListKey(static_cast<QKeyEvent*>(event))) {
    return true;
  }
  if (event->type() == QEvent::KeyPress && (watched == details_ || watched == icons_)) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The modifiers must match exactly, so Shift+Delete or Ctrl+Shift+C pass on to the view.
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
      OnDelete();
      return true;
    }
    if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_C) {
      OnCopy();
      return true;
    }
    if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_V) {
      OnPaste();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace zq
