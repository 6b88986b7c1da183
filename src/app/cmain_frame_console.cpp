// The frame's side of a console that comes and goes after start-up.
#include <QLabel>

#include "app/cmain_frame.h"
#include "app/rules/startup_steps.h"
#include "link/link_session.h"
#include "operations/operation_texts.h"
#include "operations/path_rules.h"
#include "texts/translate.h"
#include "views/czq61_view.h"
#include "views/czq_tree_view.h"
#include "views/rules/folder_path.h"
#include "views/translated_text.h"

namespace zq {

void CMainFrame::ConsoleLost() {
  connected_ = false;
  // The first pane keeps its idle "ready" (which comes back after the logo's
  // and the menus' texts); the absent console is told where its sizes stood.
  statePane_->setText(Tr("ready"));
  diskPane_->setText(QString::fromUtf8(Tr(text::kNotConnected)));
  tree_->SetConsoleReachable(false);
  list_->ShowConsoleUnreachable();
}

void CMainFrame::ShowConsoleAbsent(const std::string& why) {
  const QString text = Translated(why);
  if (diskPane_->text() != text) {
    diskPane_->setText(text);
  }
}

void CMainFrame::ConsoleFound() {
  connected_ = true;
  statePane_->setText(Tr("ready"));
  diskPane_->clear();
  operations_.ShowDiskInfo();
  WriteStartupSettings(settings_, programFolder_);
  tree_->SetConsoleReachable(true);
  // A package or patch given by the desktop waits for the console: it runs
  // from the event loop, after this.
  RunPendingFiles();
  const std::string shown = list_->CurrentPath();
  if (!IsConsolePath(shown)) {
    return;
  }
  // The folder shown before may have gone meanwhile (another host, a card
  // changed): then the card's root, without a message about the old one.
  EntryList entries;
  const bool stillThere =
      operations_.Link().ListFolder(entries, shown, ListMode::NamesOnly) == status::kOk;
  list_->NavigateTo(stillThere ? shown : std::string(kConsoleRoot));
}

}  // namespace zq
