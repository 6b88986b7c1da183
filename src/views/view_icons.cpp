/*
 * Loads the program's own pictures from its Qt resources and serves them, together with the
 * platform's icons for PC entries and drives, through one shared ViewIcons. Resources are
 * registered once, before any picture is read; ViewIcons::Get builds the single instance on first
 * use, loading every picture at that moment, and each accessor hands back a copy of a stored
 * QIcon.
 */
#include "views/view_icons.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

// Resources of a static library are not registered on their own; this runs
// before the first icon is loaded. It must sit outside the namespace.
static bool RegisterProgramResources() {
  Q_INIT_RESOURCE(zq61);
  return true;
}

namespace zq {

bool EnsureProgramResources() {
  // A function-local static runs the registration only on the first call; later calls return the
  // stored result.
  static const bool registered = RegisterProgramResources();
  return registered;
}

void AddProgramPicture(QIcon& icon, const QString& name, QIcon::Mode mode) {
  EnsureProgramResources();
  // The widths the build renders pictures at (cmake/ProgramPictures.cmake).
  for (const int width : {16, 20, 32, 40, 64, 200, 400}) {
    const QString file = QStringLiteral(":/zq61/%1-%2.png").arg(name).arg(width);
    if (QFile::exists(file)) {
      // Each file is added with its real pixel size, so Qt can pick the nearest one when drawing.
      icon.addFile(file, QImageReader(file).size(), mode);
    }
  }
}

QIcon ProgramPicture(const QString& name) {
  QIcon icon;
  AddProgramPicture(icon, name, QIcon::Normal);
  return icon;
}

const ViewIcons& ViewIcons::Get() {
  static const ViewIcons icons;
  return icons;
}

ViewIcons::ViewIcons()
    : registered_(EnsureProgramResources()),
      folder_(ProgramPicture("icons/folder")),
      folderOpen_(ProgramPicture("icons/folder_open")),
      consoleFile_(ProgramPicture("icons/console_file")),
      mp3_(ProgramPicture("icons/mp3_file")),
      card_(ProgramPicture("icons/card")),
      executable_(ProgramPicture("icons/executable")),
      multiple_(ProgramPicture("icons/multiple")),
      computer_(ProgramPicture("icons/computer")) {}

QIcon ViewIcons::Program(RowIcon icon) const {
  switch (icon) {
    case RowIcon::Folder:
      return folder_;
    case RowIcon::FolderOpen:
      return folderOpen_;
    case RowIcon::ConsoleFile:
      return consoleFile_;
    case RowIcon::Mp3File:
      return mp3_;
    // Unused rows show the card picture.
    case RowIcon::Unused:
      return card_;
    case RowIcon::Executable:
      return executable_;
    // Platform, and any value outside the listed cases, falls through to the console-file picture.
    case RowIcon::Platform:
      break;
  }
  return consoleFile_;
}

QIcon ViewIcons::ForPcEntry(const QFileInfo& info) const {
  QIcon icon = provider_.icon(info);
  // When the platform provider gives no icon, folders take the program's folder picture and files
  // take the provider's generic file icon.
  if (icon.isNull()) {
    return info.isDir() ? folder_ : provider_.icon(QFileIconProvider::File);
  }
  return icon;
}

QIcon ViewIcons::Drive() const {
  QIcon icon = provider_.icon(QFileIconProvider::Drive);
  return icon.isNull() ? folder_ : icon;
}

}  // namespace zq
