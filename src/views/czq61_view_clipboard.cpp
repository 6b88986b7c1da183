// The list and the desktop's clipboard: Copy also offers the selected files
// to the file manager (card files are fetched when it pastes them), and
// Paste takes the file manager's files when they are newer than CopyList.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include "operations/path_rules.h"
#include "views/czq61_view.h"
#include "views/desktop_files.h"
#include "views/fetched_files_mime_data.h"

namespace zq {

void CZQ61View::PutSelectionOnClipboard() {
  if (copyList_.empty()) {
    return;
  }
  QMimeData* offered = nullptr;
  if (IsConsolePath(copyList_.front())) {
    // Card paths mean nothing to the file manager: it gets the files,
    // fetched from the card when it pastes them.
    offered = new FetchedFilesMimeData(
        [this, paths = copyList_] { return FetchCardRows(paths, clipboardFetchFolder_); },
        &CZQ61View::OperationRuns);
  } else {
    offered = new QMimeData;
    PutPaths(*offered, copyList_);
  }
  settingClipboard_ = true;
  QGuiApplication::clipboard()->setMimeData(offered);
  settingClipboard_ = false;
  clipboardNewer_ = false;
}

std::string CZQ61View::ClipboardFetchFolder() const {
  return clipboardFetchFolder_ ? clipboardFetchFolder_->path().toStdString() : std::string();
}

void CZQ61View::WithdrawCardFilesFromClipboard() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (dynamic_cast<const FetchedFilesMimeData*>(clipboard->mimeData()) != nullptr) {
    settingClipboard_ = true;
    clipboard->clear();
    settingClipboard_ = false;
  }
}

bool CZQ61View::TakeClipboardFiles() {
  if (!copyList_.empty() && !clipboardNewer_) {
    return false;
  }
  const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
  if (const auto* own = dynamic_cast<const FetchedFilesMimeData*>(offered);
      own != nullptr && own->OffersFetchedFiles()) {
    return false;  // card files of this window's own Copy: never fetched for itself
  }
  std::vector<std::string> files = LocalFilesOf(offered);
  if (files.empty()) {
    return false;
  }
  copyList_ = std::move(files);
  clipboardNewer_ = false;
  return true;
}

void CZQ61View::CopyDesktopFiles(const std::vector<std::string>& pcPaths,
                                 const std::string& target) {
  if (pcPaths.empty() || target.empty()) {
    return;
  }
  copyList_ = pcPaths;
  clipboardNewer_ = false;
  context_.operations.CopyItems(copyList_, target);
}

}  // namespace zq
