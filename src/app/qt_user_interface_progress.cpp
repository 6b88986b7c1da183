// The progress window's side of the window's UserInterface: painting while
// the link works, Stop, the notice of a console that keeps the program
// waiting, the job's counts and the wait cursor.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWindow>
#include <algorithm>

#include "app/input_gate.h"
#include "app/progress_window.h"
#include "app/qt_user_interface.h"
#include "operations/job_progress.h"
#include "texts/translate.h"
#include "views/translated_text.h"

namespace zq {

namespace {

QString Qs(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

void QtUserInterface::Repaint() {
  const InputGate gate(progress_);
  QCoreApplication::processEvents();
}

void QtUserInterface::PaintWhenExposed() {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 1000 &&
         (progress_.windowHandle() == nullptr || !progress_.windowHandle()->isExposed())) {
    Repaint();
    QThread::msleep(5);
  }
  progress_.repaint();
  Repaint();
}

void QtUserInterface::ShowProgress() {
  const bool opening = !progress_.isVisible();
  if (opening) {
    stopRequested_ = false;
  }
  progress_.show();
  progress_.raise();
  if (opening) {
    PaintWhenExposed();
  } else {
    Repaint();
  }
}

void QtUserInterface::HideProgress() {
  progress_.hide();
  stopRequested_ = false;
}

void QtUserInterface::SetStoppable(bool stoppable) {
  stoppable_ = stoppable;
  progress_.SetStoppable(stoppable && !stopRequested_);
}

bool QtUserInterface::TransferUnderWay() const {
  return progress_.isVisible() && waitDepth_ > 0;
}

void QtUserInterface::RequestStop() {
  stopRequested_ = true;
  waitGivenUp_ = inWait_;         // a Stop during a wait for the console ends it
  progress_.SetStoppable(false);  // pressed once: the stop is on its way
}

bool QtUserInterface::Waiting(std::chrono::milliseconds waited, std::chrono::milliseconds limit) {
  inWait_ = true;
  if (waited < kWaitNotice) {
    return !waitGivenUp_;
  }
  if (!waitShown_) {
    waitShown_ = true;
    windowForWait_ = !progress_.isVisible();
    if (windowForWait_) {
      // No operation shows the window (a listing, a look for the console):
      // it is shown for the wait, and the wait cursor keeps the watchers
      // of the window from acting while it paints.
      keptCaption_ = progress_.windowTitle();
      keptLine_ = progress_.Line();
      BeginWaitCursor();
      progress_.setWindowTitle(QString(Tr("waiting for ZQ61...")));
      progress_.SetLine(QString(Tr("waiting for the ZQ61 to answer")));
      ShowProgress();
    }
    // Offered even after a Stop: the steps that follow one (taking away
    // what a stopped copy left) can be given up too.
    progress_.SetStoppable(true);
  }
  const auto left = std::chrono::ceil<std::chrono::seconds>(limit - waited).count();
  progress_.SetWaitNotice(
      QString(Tr("waiting for the ZQ61: time-out in %1 s")).arg(std::max<long long>(0, left)));
  Repaint();
  return !waitGivenUp_;
}

void QtUserInterface::WaitEnded() {
  inWait_ = false;
  waitGivenUp_ = false;
  if (!waitShown_) {
    return;
  }
  waitShown_ = false;
  progress_.SetWaitNotice({});
  if (windowForWait_) {
    HideProgress();
    progress_.setWindowTitle(keptCaption_);
    progress_.SetLine(keptLine_);
    EndWaitCursor();
  } else {
    progress_.SetStoppable(stoppable_ && !stopRequested_);
  }
}

void QtUserInterface::SetJobProgress(const std::optional<JobProgress>& job) {
  if (!job) {
    progress_.SetJob({}, {}, {});
    jobClock_.invalidate();
    return;
  }
  if (!jobClock_.isValid() || job->file == 0) {
    jobClock_.start();
  }
  const double seconds = static_cast<double>(jobClock_.elapsed()) / 1000.0;
  progress_.SetJob(job->file == 0 ? QString() : Qs(JobFileText(*job)), Qs(JobBytesText(*job)),
                   Qs(JobPaceText(*job, seconds)));
}

void QtUserInterface::SetProgressCaption(const std::string& text) {
  progress_.setWindowTitle(Translated(text));
  Repaint();
}

void QtUserInterface::SetProgressLine(const std::string& text) {
  progress_.SetLine(Translated(text));
  Repaint();
}

void QtUserInterface::SetByteCounter(const std::string& text) {
  progress_.SetByteCounter(Qs(text));
  Repaint();
}

void QtUserInterface::SetProgressRange(std::uint32_t maximum) {
  progress_.SetRange(maximum);
  Repaint();
}

void QtUserInterface::SetProgressPosition(std::uint32_t position) {
  progress_.SetPosition(position);
  Repaint();
}

void QtUserInterface::SetAnimation(Animation kind) {
  progress_.SetAnimation(static_cast<int>(kind));
  Repaint();
}

void QtUserInterface::BeginWaitCursor() {
  ++waitDepth_;
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtUserInterface::EndWaitCursor() {
  waitDepth_ = std::max(0, waitDepth_ - 1);
  if (QApplication::overrideCursor() != nullptr) {
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace zq
