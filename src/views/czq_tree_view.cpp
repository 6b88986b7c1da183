/*
 * Shows a folder tree with two top-level nodes, the console and the computer, and builds each
 * node's children from scratch every time it is expanded. Each node keeps its kind, its raw name
 * and its own icon in item data. PathOfNode rebuilds a path by walking up to a drive node or the
 * console node. Selecting a node makes the list navigate to that path. Whenever the program itself
 * changes nodes, it raises quietSelection_ so that OnCurrentChanged does not navigate.
 */
#include "views/czq_tree_view.h"

#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHeaderView>
#include <algorithm>

#include "operations/shown_names.h"
#include "platform/pc_subfolders.h"
#include "texts/translate.h"
#include "views/czq61_view.h"
#include "views/rules/folder_path.h"
#include "views/rules/list_sorter.h"
#include "views/rules/listing_rules.h"
#include "views/tree_node_data.h"
#include "views/view_icons.h"
#include "views/view_texts.h"

namespace zq {

namespace {

QString Qs(const std::string& text) {
  return QString::fromStdString(text);
}

// Nodes that stand for a folder show the open folder while selected.
bool ShowsOpenFolder(int kind) {
  // Drives, the computer node and console files keep their own icon while selected.
  return kind == CZQTreeView::kConsoleNode || kind == CZQTreeView::kConsoleFolder ||
         kind == CZQTreeView::kPcFolder;
}

// Whether a node lies below another (or is it).
bool IsWithin(const QTreeWidgetItem* node, const QTreeWidgetItem* top) {
  for (; node != nullptr; node = node->parent()) {
    if (node == top) {
      return true;
    }
  }
  return false;
}

}  // namespace

CZQTreeView::CZQTreeView(ExplorerContext& context, QWidget* parent)
    : QTreeWidget(parent), context_(context) {
  setAccessibleName(QString::fromUtf8(Tr(text::kFolderTreeName)));
  setHeaderHidden(true);
  setColumnCount(1);
  setRootIsDecorated(true);
  setItemsExpandable(true);
  // Drops are accepted on both the widget and its viewport, but nothing can be dragged out of the
  // tree, and the view's own drop indicator stays off.
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDropIndicatorShown(false);
  setDragDropMode(QAbstractItemView::DropOnly);
  // Each expansion reads the node's children again, not only the first one.
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) {
    WaitCursor wait(context_.ui);
    ExpandNode(node);
  });
  // The icon swap runs even during a quiet change, so a node made current by the program still
  // shows the open folder; only the navigation in OnCurrentChanged is silenced.
  connect(this, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* node, QTreeWidgetItem* previous) {
            ShowOpenFolder(node, previous);
            OnCurrentChanged(node);
          });
}

QTreeWidgetItem* CZQTreeView::AddChild(QTreeWidgetItem* parent, int kind,
                                       const std::string& rawName, const QString& text,
                                       const QIcon& icon, bool expandable) {
  auto* node = new QTreeWidgetItem(parent, {text});
  node->setData(0, kNodeKindRole, kind);
  // The raw name is kept as bytes apart from the shown text, because console names are displayed
  // through ShownCardText while paths and lookups need the name itself.
  node->setData(0, kNodeNameRole, QByteArray::fromStdString(rawName));
  node->setIcon(0, icon);
  // Kept so that ShowOpenFolder can put back the node's own icon after showing the open folder.
  node->setData(0, kOwnIconRole, QVariant::fromValue(icon));
  // An expandable node shows its button before its children are read; any other node shows one
  // only once it has children.
  node->setChildIndicatorPolicy(expandable ? QTreeWidgetItem::ShowIndicator
                                           : QTreeWidgetItem::DontShowIndicatorWhenChildless);
  if (parent != nullptr) {
    // Adding a child always gives its parent a button, even if the parent was created as not
    // expandable.
    parent->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  }
  return node;
}

void CZQTreeView::FillRoots() {
  ++quietSelection_;
  // clear() deletes every node, including any drop-highlighted one, so the pointer is dropped
  // first; the quiet counter stops the resulting current-item change from navigating.
  dropNode_ = nullptr;
  clear();
  const auto& icons = ViewIcons::Get();
  consoleNode_ = AddChild(nullptr, kConsoleNode, {}, Qs(std::string(kConsoleNodeText)),
                          icons.Program(RowIcon::Folder), true);
  computerNode_ = AddChild(nullptr, kComputerNode, {}, Tr("Computer"), icons.Computer(), true);
  addTopLevelItems({consoleNode_, computerNode_});
  --quietSelection_;
}

std::string CZQTreeView::PathOfNode(const QTreeWidgetItem* node) const {
  if (node == nullptr) {
    return {};
  }
  std::vector<std::string> names;
  std::string driveRoot;
  const QTreeWidgetItem* at = node;
  // Collects raw names from the node upward and stops at a drive node or at a top-level node. For
  // example, console node > "A" > "B" yields the names {"A", "B"} with the console node as the
  // root.
  for (; at != nullptr && at->parent() != nullptr; at = at->parent()) {
    if (KindOf(at) == kDriveNode) {
      driveRoot = at->data(0, kDriveRootRole).toString().toStdString();
      break;
    }
    names.insert(names.begin(), RawName(at));
  }
  if (at == nullptr) {
    return {};
  }
  if (KindOf(at) == kDriveNode) {
    return zq::PathOfNode(NodeRoot::Computer, driveRoot, names);
  }
  // The computer node itself, and anything under it that is not below a drive, gives an empty
  // path.
  return KindOf(at) == kConsoleNode ? zq::PathOfNode(NodeRoot::Console, {}, names) : std::string();
}

void CZQTreeView::ExpandNode(QTreeWidgetItem* node) {
  if (node == nullptr || node == dropNode_) {
    ClearDropHighlight();
  }
  if (node == nullptr) {
    return;
  }
  ++quietSelection_;
  const std::string path = PathOfNode(node);
  // Any highlighted node may be among the children deleted below, so the highlight is cleared
  // before they go.
  if (dropNode_ != nullptr) {
    ClearDropHighlight();
  }
  // The selected node may be among those read anew: the selection stays on
  // the folder it stood for. Reading never selects anything else, and
  // nothing is scrolled to (which would expand nodes on its own).
  QTreeWidgetItem* current = currentItem();
  // A current node strictly below this one is about to be deleted; its path and kind are saved so
  // that its replacement can be found after the reread.
  const bool currentGoes = current != nullptr && current != node && IsWithin(current, node);
  const std::string currentPath = currentGoes ? PathOfNode(current) : std::string();
  const int currentKind = currentGoes ? KindOf(current) : 0;
  const bool scroll = hasAutoScroll();
  setAutoScroll(false);
  // The node's children are detached and freed here; the switch then rebuilds them.
  qDeleteAll(node->takeChildren());
  switch (KindOf(node)) {
    case kConsoleNode:
    case kConsoleFolder:
      ExpandConsoleNode(node, path);
      break;
    case kComputerNode:
      ExpandComputerNode(node);
      break;
    // Drive nodes and PC folders, both read as PC folders by path.
    default:
      ExpandPcFolder(node, path);
      break;
  }
  if (currentGoes) {
    QTreeWidgetItem* again = FindNode(currentPath);
    // If the folder is gone, or the same path now has a different kind of node, the selection is
    // cleared rather than moved to another node.
    SetCurrentQuietly(again != nullptr && KindOf(again) == currentKind ? again : nullptr);
  }
  setAutoScroll(scroll);
  --quietSelection_;
}

void CZQTreeView::SetCurrentQuietly(QTreeWidgetItem* node) {
  ++quietSelection_;
  setCurrentItem(node);
  if (node == nullptr) {
    // setCurrentItem(nullptr) leaves the old row selected, so the selection is cleared explicitly.
    clearSelection();
  }
  --quietSelection_;
}

void CZQTreeView::ShowOpenFolder(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
  if (previous != nullptr) {
    previous->setIcon(0, qvariant_cast<QIcon>(previous->data(0, kOwnIconRole)));
  }
  if (current != nullptr && ShowsOpenFolder(KindOf(current))) {
    current->setIcon(0, ViewIcons::Get().Program(RowIcon::FolderOpen));
  }
}

bool CZQTreeView::Revealed(const QTreeWidgetItem* node) {
  // True when every ancestor is expanded; a top-level node has none, so it always counts as
  // revealed.
  for (const QTreeWidgetItem* up = node->parent(); up != nullptr; up = up->parent()) {
    if (!up->isExpanded()) {
      return false;
    }
  }
  return true;
}

void CZQTreeView::SelectShownFolderQuietly() {
  if (list_ == nullptr) {
    return;
  }
  // Only a node already in sight: making a hidden one current would expand
  // its parents, and so read (and replace) them in the middle of this.
  QTreeWidgetItem* shown = FindNode(list_->CurrentPath());
  if (shown != nullptr && Revealed(shown) && currentItem() != shown) {
    SetCurrentQuietly(shown);
  }
}

void CZQTreeView::ExpandConsoleNode(QTreeWidgetItem* node, const std::string& path) {
  if (consoleNode_ != nullptr && consoleNode_->isDisabled()) {
    return;  // no console to read from: the node stays empty
  }
  EntryList entries;
  const Status result = context_.operations.Link().ListFolder(entries, path, ListMode::NamesOnly);
  // On a failed listing the message is shown and the node is left with no children.
  if (result != status::kOk) {
    context_.ui.ShowMessage(
        ListingFailureMessage(result, context_.operations.Link().IsConnected()));
    return;
  }
  const bool zqMode = context_.isZqMode();
  const auto& icons = ViewIcons::Get();
  for (const auto& entry : entries) {
    if (!IsListableConsoleName(entry.name) || !ShowEntry(zqMode, path, entry.name)) {
      continue;
    }
    // Files listed by the console become nodes too, but lead nowhere.
    AddChild(node, entry.IsFolder() ? kConsoleFolder : kConsoleFile, entry.name,
             Qs(ShownCardText(entry.name)),
             icons.Program(entry.IsFolder() ? RowIcon::Folder : ConsoleFileIcon(entry.name)),
             entry.IsFolder());
  }
}

void CZQTreeView::ExpandComputerNode(QTreeWidgetItem* node) {
  const auto& icons = ViewIcons::Get();
  // Fixed drives are asked about subfolders right here; platform drives start with a button and
  // are probed asynchronously by ProbeVolume.
  if (drives_) {
    for (const auto& drive : *drives_) {
      QTreeWidgetItem* child = AddChild(node, kDriveNode, {}, Qs(drive.text), icons.Drive(),
                                        HasSubfolder(drive.rootPath));
      child->setData(0, kDriveRootRole, Qs(drive.rootPath));
    }
    return;
  }
  // The system's volumes answer later: each shows with an expand button
  // until it says whether it has a folder.
  for (const auto& drive : PlatformDrives()) {
    QTreeWidgetItem* child = AddChild(node, kDriveNode, {}, Qs(drive.text), icons.Drive(), true);
    child->setData(0, kDriveRootRole, Qs(drive.rootPath));
    ProbeVolume(drive.rootPath);
  }
}

void CZQTreeView::ExpandPcFolder(QTreeWidgetItem* node, const std::string& path) {
  const auto& icons = ViewIcons::Get();
  const QDir folder(Qs(path));
  const auto entries =
      folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
  // By name, as the list shows the same folders.
  std::vector<std::pair<SortKey, QFileInfo>> byName;
  byName.reserve(static_cast<std::size_t>(entries.size()));
  for (const QFileInfo& info : entries) {
    // Each name's sort key is computed once instead of at every comparison.
    byName.emplace_back(SortKeyOf(SortKind::Text, info.fileName().toStdString()), info);
  }
  std::stable_sort(byName.begin(), byName.end(), [](const auto& a, const auto& b) {
    return CompareKeys(SortKind::Text, a.first, b.first) < 0;
  });
  for (const auto& [key, info] : byName) {
    AddChild(node, kPcFolder, info.fileName().toStdString(), info.fileName(),
             icons.ForPcEntry(info), HasSubfolder(info.filePath().toStdString()));
  }
}

void CZQTreeView::OnCurrentChanged(QTreeWidgetItem* node) {
  // Quiet changes, a cleared current item and a tree without a list never navigate.
  if (quietSelection_ > 0 || node == nullptr || list_ == nullptr) {
    return;
  }
  const std::string path = PathOfNode(node);
  // Nothing happens if the path is already shown; the computer node and console files have no
  // folder to show.
  if (path == list_->CurrentPath() || KindOf(node) == kComputerNode ||
      KindOf(node) == kConsoleFile) {
    return;
  }
  WaitCursor wait(context_.ui);
  list_->NavigateTo(path);
}

void CZQTreeView::AddFolderNode(const std::string& consolePath) {
  if (!IsConsolePath(consolePath) || consoleNode_ == nullptr) {
    return;
  }
  QTreeWidgetItem* node = consoleNode_;
  // Missing intermediate nodes are created along the way. For a path whose names below the root
  // are A then B, A is found or added under the console node, then B under A.
  for (const auto& name : NamesBelowRoot(consolePath, kConsoleRoot)) {
    QTreeWidgetItem* child = ChildNamed(node, name);
    if (child == nullptr) {
      child = AddChild(node, kConsoleFolder, name, Qs(ShownCardText(name)),
                       ViewIcons::Get().Program(RowIcon::Folder), true);
    }
    node = child;
  }
}

void CZQTreeView::FolderGainedSubfolder(const std::string& pcFolder) {
  QTreeWidgetItem* node = FindNode(pcFolder);
  if (node == nullptr) {
    return;  // not read yet: its first expansion reads it
  }
  // A collapsed node keeps its old children; these are replaced anyway when it is next expanded,
  // since every expansion rereads them.
  if (node->isExpanded()) {
    ExpandNode(node);  // read anew, in order, the selection kept
  } else {
    node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  }
}

void CZQTreeView::RemoveFolderNode(const std::string& consolePath) {
  if (!IsConsolePath(consolePath)) {
    return;
  }
  QTreeWidgetItem* node = FindNode(consolePath);
  // The console node itself is never deleted.
  if (node == nullptr || node == consoleNode_) {
    return;
  }
  if (node == dropNode_) {
    dropNode_ = nullptr;
  }
  ++quietSelection_;
  // Deleting the item also deletes its children. The quiet counter keeps the current item that Qt
  // picks afterwards from being shown in the list.
  delete node;
  --quietSelection_;
}

void CZQTreeView::CollapseConsoleNode() {
  if (consoleNode_ == nullptr) {
    return;
  }
  ++quietSelection_;
  ClearDropHighlight();
  // The node is collapsed before its children are taken away. Forcing the button afterwards lets
  // the node be expanded again, which reads the children anew.
  consoleNode_->setExpanded(false);
  qDeleteAll(consoleNode_->takeChildren());
  consoleNode_->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  --quietSelection_;
}

void CZQTreeView::focusInEvent(QFocusEvent* event) {
  // Not the item view's own focus handling: it would make the first node
  // current, and so show a folder nobody chose.
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
  // A click brings the focus just before the click itself is handled: the
  // tree must not scroll in between, or the click lands on another node
  // than the one under the pointer.
  const bool scroll = hasAutoScroll();
  if (event->reason() == Qt::MouseFocusReason) {
    setAutoScroll(false);
  }
  // Only a node that is already revealed is made current, quietly, so focus alone never changes
  // the list.
  SelectShownFolderQuietly();
  setAutoScroll(scroll);
}

}  // namespace zq
