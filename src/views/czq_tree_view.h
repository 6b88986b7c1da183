#pragma once

#include <QTreeWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "views/explorer_context.h"
#include "views/rules/tree_rules.h"

namespace zq {

class CZQ61View;

// What a PC volume answered when it was asked: whether it is there and
// holds files, its name, its sizes, and whether it has a folder.
struct VolumeFacts {
  bool present = false;
  std::string name;
  std::uint64_t totalBytes = 0;
  std::uint64_t freeBytes = 0;
  bool hasSubfolder = false;
};

// The folder tree: the console node "ZQ61" and the computer node with the
// PC's volumes, read one level at a time each time a node is expanded.
// Selecting a node shows its folder in the list.
class CZQTreeView : public QTreeWidget {
  Q_OBJECT

 public:
  // What a node stands for (kept in the node's data).
  enum NodeKind {
    kConsoleNode = 1,
    kConsoleFolder,
    kComputerNode,
    kDriveNode,
    kPcFolder,
    kConsoleFile
  };

  explicit CZQTreeView(ExplorerContext& context, QWidget* parent = nullptr);

  void SetListView(CZQ61View* list) { list_ = list; }
  // The volumes shown below the computer node, fixed (for tests); by default
  // the home folder (standing for the system drive) and the real volumes
  // mounted at the moment, read at each expansion of the computer node.
  void SetDrives(std::vector<DriveNode> drives) { drives_ = std::move(drives); }
  // The home folder and the volumes of the mount table (the drives on
  // Windows), read without asking any volume anything.
  static std::vector<DriveNode> PlatformDrives();
  // How a volume is asked for its facts, on a thread of its own (tests put a
  // volume that does not answer here); nullptr: the volume itself.
  static void SetVolumeProbe(std::function<VolumeFacts(const std::string&)> ask);

  void FillRoots();
  std::string PathOfNode(const QTreeWidgetItem* node) const;
  int SelectFolder(const std::string& path);
  void AddFolderNode(const std::string& consolePath);
  void RemoveFolderNode(const std::string& consolePath);
  // A folder was made in a PC folder from the list: an expanded node of that
  // folder is read again, a collapsed one gets its expand button.
  void FolderGainedSubfolder(const std::string& pcFolder);
  bool HighlightDropTarget(const QPoint& globalPoint);
  std::string TakeDropTargetPath();
  void ExpandNode(QTreeWidgetItem* node);
  // The mode refresh: collapse the console node and forget its children, so
  // that they are read again at the next expansion.
  void CollapseConsoleNode();
  // The console node while no console is connected: collapsed, emptied and
  // grayed (nothing below it can be read); given back when one is.
  void SetConsoleReachable(bool reachable);

  QTreeWidgetItem* ConsoleNode() const { return consoleNode_; }
  QTreeWidgetItem* ComputerNode() const { return computerNode_; }
  // The node of a path if it exists now, without reading anything.
  QTreeWidgetItem* FindNode(const std::string& path) const;
  static QTreeWidgetItem* ChildNamed(QTreeWidgetItem* parent, const std::string& rawName);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QTreeWidgetItem* AddChild(QTreeWidgetItem* parent, int kind, const std::string& rawName,
                            const QString& text, const QIcon& icon, bool expandable);
  void ExpandConsoleNode(QTreeWidgetItem* node, const std::string& path);
  void ExpandComputerNode(QTreeWidgetItem* node);
  // Asks a volume for its facts off this thread; VolumeAnswered puts them on
  // its node (a volume with no files goes).
  void ProbeVolume(const std::string& root);
  void VolumeAnswered(const std::string& root, const VolumeFacts& facts);
  void ExpandPcFolder(QTreeWidgetItem* node, const std::string& path);
  void OnCurrentChanged(QTreeWidgetItem* node);
  void ShowOpenFolder(QTreeWidgetItem* current, QTreeWidgetItem* previous);
  void SetCurrentQuietly(QTreeWidgetItem* node);
  // The part of a node's row that takes a drop: its icon and its label.
  QRect IconAndLabelRect(const QTreeWidgetItem* node) const;
  void ClearDropHighlight();
  void SelectShownFolderQuietly();
  static bool Revealed(const QTreeWidgetItem* node);

  ExplorerContext& context_;
  CZQ61View* list_ = nullptr;
  std::optional<std::vector<DriveNode>> drives_;
  QTreeWidgetItem* consoleNode_ = nullptr;
  QTreeWidgetItem* computerNode_ = nullptr;
  QTreeWidgetItem* dropNode_ = nullptr;
  // Above zero while the program itself changes nodes: no folder is shown then.
  int quietSelection_ = 0;
};

}  // namespace zq
