#include <QCoreApplication>
#include <QDir>

#include "app/czq61_app.h"
#include "app/rules/startup_steps.h"

namespace zq {

// The executable's own folder, as the program has always kept its files.
std::string ComputeProgramFolder() {
  return ProgramFolderFromModulePath(
      QDir::toNativeSeparators(QCoreApplication::applicationFilePath()).toStdString());
}

}  // namespace zq
