#pragma once

#include <QDialog>
#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zq {

class AnimationWidget;

// The one modeless progress window of the device operations: a looping
// animation, the operation line, a progress bar and the byte counter; below
// them the whole job of a copy (the file's number, the job's bytes, its
// pace) and the Stop. Stop, Escape and the close box ask the transfer to
// stop (stopRequested); the window itself stays until the operation hides
// it. It is created hidden at start-up and belongs to the main window once
// that exists (BelongTo), so it stays above it. Shown, it keeps its size:
// a text too long for it is shortened in the middle, never widening it.
class ProgressWindow : public QDialog {
  Q_OBJECT

 public:
  explicit ProgressWindow(QWidget* parent = nullptr);

  // Makes the window a dialog of `window`: kept above it while shown.
  void BelongTo(QWidget* window);

  void SetLine(const QString& text);
  void SetByteCounter(const QString& text);
  void SetRange(std::uint32_t maximum);
  void SetPosition(std::uint32_t position);
  void SetAnimation(int kind);
  // Whether the Stop is offered (a transfer runs, not yet stopped).
  void SetStoppable(bool stoppable);
  // The job's three texts; empty ones clear them.
  void SetJob(const QString& file, const QString& bytes, const QString& pace);
  // While the console keeps the program waiting: a line in the place of the
  // job's pace; empty takes it away and shows the pace again.
  void SetWaitNotice(const QString& text);
  QString WaitNotice() const;

  QString Line() const;
  // The labels, for the tests that check a text fits.
  const QLabel* LineLabel() const { return line_; }
  const QLabel* CounterLabel() const { return counter_; }
  QString ByteCounter() const;
  const QPushButton* StopButton() const { return stop_; }
  QString JobFile() const;
  QString JobBytes() const;
  QString JobPace() const;
  // The operation line's text as it was last painted.
  const QString& PaintedLine() const { return paintedLine_; }
  int BarValue() const;
  int BarMaximum() const;
  int AnimationKind() const;
  // How many times the window's controls were painted (for the tests that
  // check it is seen moving during a transfer).
  int PaintCount() const { return paints_; }

 signals:
  void stopRequested();

 public slots:
  // Escape: a stop, not a hide.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FitLabel(QLabel* label, const QRect& place, const QString& widest, bool growLeft);
  // Puts `text` into a label of a fixed place, shortened in the middle when
  // it does not fit (the whole text then in its tool tip).
  static void SetShortened(QLabel* label, const QString& text);

  AnimationWidget* animation_;
  QLabel* line_;
  QProgressBar* bar_;
  QLabel* counter_;
  QLabel* jobFile_;
  QLabel* jobBytes_;
  QLabel* jobPace_;
  QLabel* waitNotice_;
  QPushButton* stop_;
  QString lineText_;
  QString paintedLine_;
  // QProgressBar counts in int: sizes past its range are shown in coarser steps.
  int shift_ = 0;
  bool empty_ = false;  // the range is 0 bytes: the bar stays full
  int paints_ = 0;
};

}  // namespace zq
