// The volumes below the tree's computer node. Listing them touches none of
// them; whatever asks a volume itself (its name, its size, whether it holds
// folders) runs on a thread of its own, so that a volume that does not
// answer (a network share, a card mount in the middle of a copy) never holds
// the window: it shows without those until it answers.
#include <QCoreApplication>
#include <QLocale>
#include <QMetaObject>
#include <QPointer>
#include <mutex>
#include <set>
#include <thread>

#include "texts/translate.h"
#include "views/czq_tree_view.h"
#include "views/pc_volumes.h"
#include "views/tree_node_data.h"

namespace zq {

namespace {

// What the probe threads share. Made once and never destroyed: a detached
// probe of a volume that does not answer may still run while the process
// ends, after every static object has gone.
struct Probes {
  std::mutex mutex;
  std::set<std::string> probing;  // roots whose probe has not answered yet
  std::function<VolumeFacts(const std::string&)> probe = AskPcVolume;
};

Probes& SharedProbes() {
  static Probes* const probes = new Probes;
  return *probes;
}

}  // namespace

void CZQTreeView::SetVolumeProbe(std::function<VolumeFacts(const std::string&)> ask) {
  Probes& probes = SharedProbes();
  std::lock_guard lock(probes.mutex);
  probes.probe = ask ? std::move(ask) : AskPcVolume;
}

std::vector<DriveNode> CZQTreeView::PlatformDrives() {
  return ListPcVolumes();
}

void CZQTreeView::ProbeVolume(const std::string& root) {
  std::function<VolumeFacts(const std::string&)> ask;
  {
    Probes& probes = SharedProbes();
    std::lock_guard lock(probes.mutex);
    if (!probes.probing.insert(root).second) {
      return;  // asked already: its answer updates the node of now
    }
    ask = probes.probe;
  }
  // Detached: a volume that never answers keeps only this thread, which
  // holds nothing of the window's and ends with the process.
  std::thread([root, ask = std::move(ask), tree = QPointer<CZQTreeView>(this)] {
    const VolumeFacts facts = ask(root);
    {
      Probes& probes = SharedProbes();
      std::lock_guard lock(probes.mutex);
      probes.probing.erase(root);
    }
    if (QCoreApplication* app = QCoreApplication::instance()) {
      QMetaObject::invokeMethod(
          app,
          [tree, root, facts] {
            if (tree) {
              tree->VolumeAnswered(root, facts);
            }
          },
          Qt::QueuedConnection);
    }
  }).detach();
}

void CZQTreeView::VolumeAnswered(const std::string& root, const VolumeFacts& facts) {
  if (computerNode_ == nullptr) {
    return;
  }
  for (int i = computerNode_->childCount() - 1; i >= 0; --i) {
    QTreeWidgetItem* node = computerNode_->child(i);
    if (node->data(0, kDriveRootRole).toString().toStdString() != root) {
      continue;
    }
    if (!facts.present && !IsAlwaysShown(root)) {
      delete node;  // not a volume that holds files (empty, or not ready)
      continue;
    }
    if (!facts.name.empty() && !KeepsItsText(root)) {
      node->setText(0, QString::fromStdString(DriveNodeText(facts.name, root)));
    }
    if (facts.totalBytes > 0) {
      const QLocale locale;
      node->setToolTip(0,
                       QString(Tr("%1 free of %2"))
                           .arg(locale.formattedDataSize(static_cast<qint64>(facts.freeBytes)),
                                locale.formattedDataSize(static_cast<qint64>(facts.totalBytes))));
    }
    if (node->childCount() == 0) {
      node->setChildIndicatorPolicy(facts.hasSubfolder
                                        ? QTreeWidgetItem::ShowIndicator
                                        : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    }
  }
}

}  // namespace zq
