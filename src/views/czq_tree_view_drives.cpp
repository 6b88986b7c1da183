// The volumes below the tree's computer node. Listing them touches none of
// them; whatever asks a volume itself (its name, its size, whether it holds
// folders) runs on a thread of its own, so that a volume that does not
// answer (a network share, a card mount in the middle of a copy) never holds
// the window: it shows without those until it answers.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMetaObject>
#include <QPointer>
#include <QStorageInfo>
#include <mutex>
#include <set>
#include <thread>

#include "platform/pc_subfolders.h"
#include "texts/translate.h"
#include "views/czq_tree_view.h"
#include "views/tree_node_data.h"

namespace zq {

namespace {

// File systems that hold no files of the person's: left out of the computer node.
bool IsPseudoFileSystem(const QByteArray& type) {
  static const char* const kinds[] = {
      "proc",     "sysfs",      "devtmpfs",    "devpts",         "tmpfs",    "cgroup", "cgroup2",
      "pstore",   "bpf",        "securityfs",  "debugfs",        "tracefs",  "mqueue", "hugetlbfs",
      "fusectl",  "configfs",   "autofs",      "binfmt_misc",    "squashfs", "nsfs",   "ramfs",
      "efivarfs", "rpc_pipefs", "fuse.portal", "fuse.gvfsd-fuse"};
  for (const char* kind : kinds) {
    if (type == kind) {
      return true;
    }
  }
  return false;
}

// The system's own trees, never a volume of the person's.
bool IsSystemMountPoint(const QString& root) {
  for (const char* system : {"/dev", "/proc", "/sys"}) {
    if (root == system || root.startsWith(QString(system) + '/')) {
      return true;
    }
  }
  return false;
}

std::string WithSlash(QString path) {
  if (!path.endsWith('/')) {
    path += '/';
  }
  return path.toStdString();
}

// A field of the mount table, its spaces and tabs written as octal escapes.
QString MountField(const QByteArray& field) {
  QByteArray plain;
  for (qsizetype i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      bool ok = false;
      const int code = field.mid(i + 1, 3).toInt(&ok, 8);
      if (ok && code < 256) {
        plain += static_cast<char>(code);
        i += 3;
        continue;
      }
    }
    plain += field[i];
  }
  return QFile::decodeName(plain);
}

// The mount points of the system's mount table, from the table alone; on a
// system without one, its drives (as the file dialogs list them).
std::vector<std::pair<QString, QByteArray>> MountPoints() {
  std::vector<std::pair<QString, QByteArray>> points;
  QFile table(QStringLiteral("/proc/self/mounts"));
  if (!table.open(QIODevice::ReadOnly)) {
    for (const QFileInfo& drive : QDir::drives()) {
      points.emplace_back(drive.absoluteFilePath(), QByteArray());
    }
    return points;
  }
  // "source mount-point type options 0 0" a line.
  for (const QByteArray& line : table.readAll().split('\n')) {
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() >= 3) {
      points.emplace_back(MountField(fields[1]), fields[2]);
    }
  }
  return points;
}

// What a volume answered; the default probe asks the volume itself.
VolumeFacts AskVolume(const std::string& root) {
  VolumeFacts facts;
  const QStorageInfo info(QString::fromStdString(root));
  facts.present = info.isValid() && info.isReady() && (info.bytesTotal() > 0 || root == "/");
  facts.name = info.displayName().toStdString();
  facts.totalBytes = static_cast<std::uint64_t>(std::max<qint64>(0, info.bytesTotal()));
  facts.freeBytes = static_cast<std::uint64_t>(std::max<qint64>(0, info.bytesAvailable()));
  facts.hasSubfolder = facts.present && HasSubfolder(root);
  return facts;
}

// What the probe threads share. Made once and never destroyed: a detached
// probe of a volume that does not answer may still run while the process
// ends, after every static object has gone.
struct Probes {
  std::mutex mutex;
  std::set<std::string> probing;  // roots whose probe has not answered yet
  std::function<VolumeFacts(const std::string&)> probe = AskVolume;
};

Probes& SharedProbes() {
  static Probes* const probes = new Probes;
  return *probes;
}

}  // namespace

void CZQTreeView::SetVolumeProbe(std::function<VolumeFacts(const std::string&)> ask) {
  Probes& probes = SharedProbes();
  std::lock_guard lock(probes.mutex);
  probes.probe = ask ? std::move(ask) : AskVolume;
}

std::vector<DriveNode> CZQTreeView::PlatformDrives() {
  std::vector<DriveNode> drives;
  const QString home = QDir::homePath();
  drives.push_back({DriveNodeText(Tr("Home"), home.toStdString()), WithSlash(home)});
  for (const auto& [root, type] : MountPoints()) {
    if (root != "/" && (IsPseudoFileSystem(type) || IsSystemMountPoint(root))) {
      continue;
    }
    const std::string path = WithSlash(root);
    bool known = false;
    for (const auto& drive : drives) {
      known = known || drive.rootPath == path;
    }
    if (!known) {
      drives.push_back({DriveNodeText(root.toStdString(), root.toStdString()), path});
    }
  }
  return drives;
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
  const QString home = WithSlash(QDir::homePath()).c_str();
  for (int i = computerNode_->childCount() - 1; i >= 0; --i) {
    QTreeWidgetItem* node = computerNode_->child(i);
    if (node->data(0, kDriveRootRole).toString().toStdString() != root) {
      continue;
    }
    if (!facts.present && root != "/" && QString::fromStdString(root) != home) {
      delete node;  // not a volume that holds files (empty, or not ready)
      continue;
    }
    if (QString::fromStdString(root) != home && !facts.name.empty()) {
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
