// Closing the window while an operation runs: never queued to quit later
// without a word, never cutting a transfer off in the middle.
#include <QCloseEvent>
#include <QTimer>

#include "app/cmain_frame.h"
#include "texts/text_mark.h"

namespace zq {

namespace {
constexpr const char* kStopAndQuit = Msg("an operation is under way.\nstop it and quit?");
// How often a close that waits looks whether the operation has ended.
constexpr int kIdleCheckMs = 50;
}  // namespace

bool CMainFrame::HoldCloseForOperation(QCloseEvent* event) {
  if (!ui_.TransferUnderWay()) {
    return false;
  }
  event->ignore();
  if (closeWhenIdle_ || askingToClose_) {
    return true;  // asked already (or asking): one question at a time
  }
  askingToClose_ = true;
  const Answer answer = ui_.Ask(kStopAndQuit, Buttons::YesNo, MessageIcon::Warning);
  askingToClose_ = false;
  if (answer != Answer::Yes) {
    return true;
  }
  closeWhenIdle_ = true;
  ui_.RequestStop();
  auto* idle = new QTimer(this);
  idle->setInterval(kIdleCheckMs);
  connect(idle, &QTimer::timeout, this, [this, idle] {
    if (ui_.TransferUnderWay()) {
      return;
    }
    idle->deleteLater();
    close();
  });
  idle->start();
  return true;
}

}  // namespace zq
