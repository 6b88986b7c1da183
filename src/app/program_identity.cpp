/*
 * The icon is taken from the desktop theme under kDesktopId, falling back to the bundled picture;
 * both are set application-wide.
 */
#include "app/program_identity.h"

#include <QGuiApplication>

#include "views/view_icons.h"

namespace zq {

QIcon ProgramIcon() {
  EnsureProgramResources();
  return QIcon::fromTheme(QString::fromLatin1(kDesktopId), ProgramPicture("icons/zq61"));
}

void SetProgramIdentity() {
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
  QGuiApplication::setWindowIcon(ProgramIcon());
}

}  // namespace zq
