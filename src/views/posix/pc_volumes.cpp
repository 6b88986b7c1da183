// The computer node's volumes on Linux: the home folder (standing where the
// system drive's root stands on Windows) and the mount table's real volumes.
#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <algorithm>

#include "platform/pc_subfolders.h"
#include "texts/translate.h"
#include "views/pc_volumes.h"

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

bool IsHome(const std::string& root) {
  return root == WithSlash(QDir::homePath());
}

}  // namespace

std::vector<DriveNode> ListPcVolumes() {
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

VolumeFacts AskPcVolume(const std::string& root) {
  VolumeFacts facts;
  const QStorageInfo info(QString::fromStdString(root));
  facts.present = info.isValid() && info.isReady() && (info.bytesTotal() > 0 || root == "/");
  facts.name = info.displayName().toStdString();
  facts.totalBytes = static_cast<std::uint64_t>(std::max<qint64>(0, info.bytesTotal()));
  facts.freeBytes = static_cast<std::uint64_t>(std::max<qint64>(0, info.bytesAvailable()));
  facts.hasSubfolder = facts.present && HasSubfolder(root);
  return facts;
}

bool IsAlwaysShown(const std::string& root) {
  return root == "/" || IsHome(root);
}

bool KeepsItsText(const std::string& root) {
  return IsHome(root);
}

}  // namespace zq
