// Files the desktop opened with the program, run once the console is there.
#include <QTimer>

#include "app/cmain_frame.h"
#include "app/window_busy.h"
#include "views/czq61_view.h"

namespace zq {

bool CMainFrame::Busy() const {
  return (list_ != nullptr && list_->NewFolderPending()) || (somethingRuns && somethingRuns());
}

void CMainFrame::OpenWhenConnected(const std::string& path) {
  if (!path.empty()) {
    pendingFiles_.push_back(path);
  }
  RunPendingFiles();
}

void CMainFrame::RunPendingFiles() {
  if (pendingFiles_.empty() || !connected_) {
    return;
  }
  // Later, from the event loop: the window paints first. A file handed over
  // while a dialog, an operation or a new-folder edit runs waits until it
  // has ended: the progress updates of a transfer let this timer run, and an
  // install started there would send its commands inside the transfer.
  QTimer::singleShot(0, this, [this] {
    if (pendingFiles_.empty() || !connected_ || openingFile_) {
      return;
    }
    if (Busy()) {
      QTimer::singleShot(250, this, [this] { RunPendingFiles(); });
      return;
    }
    const std::string path = pendingFiles_.front();
    pendingFiles_.pop_front();
    openingFile_ = true;
    if (commands_.onOpenFile) {
      commands_.onOpenFile(path);
    }
    openingFile_ = false;
    RunPendingFiles();
  });
}

void CMainFrame::BringToFront() {
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  show();
  raise();
  activateWindow();
}

}  // namespace zq
