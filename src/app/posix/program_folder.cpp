#include <QStandardPaths>

#include "app/czq61_app.h"
#include "app/rules/startup_steps.h"

namespace zq {

std::string ComputeProgramFolder() {
  // An installed program's folder is not the person's: their data folder stands for it.
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return WithTrailingSeparator(folder.toStdString(), '/');
}

}  // namespace zq
