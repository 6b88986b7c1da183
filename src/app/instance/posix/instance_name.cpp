#include <QDir>
#include <QStandardPaths>

#include "app/instance/single_instance.h"

namespace zq {

// A socket file in the person's runtime folder.
QString SingleInstance::DefaultName() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) {
    folder = QDir::tempPath();
  }
  return QDir(folder).filePath(QStringLiteral("zq61-window"));
}

}  // namespace zq
