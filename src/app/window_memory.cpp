/*
 * Restores the window from the settings' kept place at start and writes it back when the window
 * closes. RestoreWindowPlace reads the place, puts the frame on a screen, sets the list's style
 * and opens the kept folder. It then makes a ShownFolders child that notes the folder the list
 * shows after each model reset. KeepWindowPlace finds that child by its object name, adds the
 * folder shown now and the window's geometry, and writes it all. Unless RestoreWindowPlace has run
 * first, KeepWindowPlace writes nothing.
 */
#include "app/window_memory.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <filesystem>

#include "app/cmain_frame.h"
#include "link/link_session.h"
#include "operations/device_operations.h"
#include "operations/path_rules.h"
#include "platform/utf8_path.h"
#include "views/czq61_view.h"
#include "views/list_model.h"
#include "views/rules/folder_path.h"

namespace zq {

namespace {

// The last folder shown on each side, followed through the list's refills
// (each folder shown is one); a child of the frame.
class ShownFolders : public QObject {
 public:
  // The object name is how FoldersOf finds this child, so the two must stay the same.
  ShownFolders(CMainFrame& frame, const WindowPlace& kept) : QObject(&frame), place(kept) {
    setObjectName(QStringLiteral("shownFolders"));
    CZQ61View* list = frame.List();
    connect(list->Model(), &QAbstractItemModel::modelReset, this,
            [this, list] { Note(list->CurrentPath()); });
  }

  // An empty path leaves both kept folders as they were. Otherwise only the side the folder
  // belongs to changes, so the other side's last folder survives a switch.
  void Note(const std::string& folder) {
    if (folder.empty()) {
      return;
    }
    place.cardShownLast = IsConsolePath(folder);
    (place.cardShownLast ? place.cardFolder : place.pcFolder) = folder;
  }

  WindowPlace place;
};

// Null until RestoreWindowPlace has made the follower.
ShownFolders* FoldersOf(const CMainFrame& frame) {
  return frame.findChild<ShownFolders*>(QStringLiteral("shownFolders"), Qt::FindDirectChildrenOnly);
}

PlaceRect ToPlace(const QRect& rect) {
  return {rect.x(), rect.y(), rect.width(), rect.height()};
}

void PutOnScreen(CMainFrame& frame, const PlaceRect& kept) {
  std::vector<PlaceRect> screens;
  for (const QScreen* screen : QGuiApplication::screens()) {
    screens.push_back(ToPlace(screen->availableGeometry()));
  }
  const QRect rect(kept.x, kept.y, kept.width, kept.height);
  if (PlaceOnScreens(kept, screens)) {
    frame.setGeometry(rect);
    return;
  }
  // Its screen is gone: its size, no larger than the screen it opens on,
  // where the window system puts a new window.
  const QScreen* primary = QGuiApplication::primaryScreen();
  // For example, a kept size of 1600x1000 on a primary screen with 1280x984 available becomes
  // 1280x984. With no primary screen, the kept size stays.
  const QSize room = primary != nullptr ? primary->availableSize() : rect.size();
  frame.resize(rect.size().boundedTo(room));
}

void OpenKeptFolder(CMainFrame& frame, DeviceOperations& operations, const WindowPlace& place) {
  if (place.cardShownLast && frame.IsConnected() && IsConsolePath(place.cardFolder)) {
    EntryList entries;
    // Whether the folder still exists is asked of the console; any status but kOk falls back to
    // the card's root.
    const bool there =
        operations.Link().ListFolder(entries, place.cardFolder, ListMode::NamesOnly) == status::kOk;
    frame.List()->NavigateTo(there ? place.cardFolder : std::string(kConsoleRoot));
    return;
  }
  std::error_code error;
  // The error_code form does not throw; an error counts as no folder, and the list stays where it
  // was built.
  if (!place.pcFolder.empty() && !IsConsolePath(place.pcFolder) &&
      std::filesystem::is_directory(PathFromUtf8(place.pcFolder), error)) {
    frame.List()->NavigateTo(place.pcFolder);
  }
}

}  // namespace

bool RestoreWindowPlace(CMainFrame& frame, DeviceOperations& operations, Settings& settings) {
  const WindowPlace place = ReadWindowPlace(settings);
  // A width of 0 and a style of -1 mean the value was never kept.
  if (place.normal.width > 0) {
    PutOnScreen(frame, place.normal);
  }
  if (place.style >= 0) {
    frame.SetStyleAndCheck(place.style);
  }
  OpenKeptFolder(frame, operations, place);
  // On a second call the follower already made is kept, with the place it was made with; the place
  // just read is not given to it.
  auto* folders = FoldersOf(frame);
  if (folders == nullptr) {
    folders = new ShownFolders(frame, place);
  }
  // The navigation above happened before the follower was connected, so its folder is noted here.
  folders->Note(frame.List()->CurrentPath());
  return place.maximised;
}

void KeepWindowPlace(const CMainFrame& frame, Settings& settings) {
  const ShownFolders* folders = FoldersOf(frame);
  if (folders == nullptr) {
    return;  // a window that was never placed from the settings keeps nothing
  }
  // A copy of the followed place, so the side not shown now keeps its last folder.
  WindowPlace place = folders->place;
  const std::string& shown = frame.List()->CurrentPath();
  if (!shown.empty()) {
    place.cardShownLast = IsConsolePath(shown);
    (place.cardShownLast ? place.cardFolder : place.pcFolder) = shown;
  }
  place.maximised = frame.isMaximized();
  // When maximised, normalGeometry is the rectangle to return to, so the maximised rectangle is
  // never the one kept.
  place.normal = ToPlace(place.maximised ? frame.normalGeometry() : frame.geometry());
  place.style = frame.List()->GetListStyle();
  WriteWindowPlace(settings, place);
}

}  // namespace zq
