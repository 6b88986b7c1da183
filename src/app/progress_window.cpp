#include "app/progress_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <climits>

#include "app/animation_widget.h"
#include "app/window_texts.h"
#include "operations/status_messages.h"
#include "texts/translate.h"

namespace zq {

namespace {
// The window's layout in dialog units (238 x 148: the operation's part above
// the row at 118, the job's part and the Stop below), shown at 1.5 x 1.625
// pixels per unit.
QRect Units(int x, int y, int width, int height) {
  return QRect(x * 3 / 2, y * 13 / 8, width * 3 / 2, height * 13 / 8);
}

QLabel* JobLabel(QWidget* parent, const QRect& place, Qt::Alignment alignment) {
  auto* label = new QLabel(parent);
  label->setAlignment(alignment | Qt::AlignVCenter);
  const int height = std::max(place.height(), QFontMetrics(label->font()).height());
  label->setGeometry(place.left(), place.center().y() - height / 2, place.width(), height);
  return label;
}
}  // namespace

ProgressWindow::ProgressWindow(QWidget* parent) : QDialog(parent) {
  setModal(false);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  QFont small("Verdana");
  small.setPointSize(8);
  setFont(small);
  setFixedSize(Units(0, 0, 238, 148).size());

  animation_ = new AnimationWidget(this);
  animation_->setGeometry(Units(26, 15, 169, 45));
  line_ = new QLabel("Static", this);
  line_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  bar_ = new QProgressBar(this);
  bar_->setGeometry(Units(21, 83, 184, 13));
  bar_->setTextVisible(false);
  bar_->setRange(0, 0);
  bar_->setValue(0);
  bar_->setRange(0, 100);
  counter_ = new QLabel(QString::fromStdString(zq::ByteCounter(0, 0)), this);
  counter_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  FitLabel(line_, Units(21, 68, 204, 8), line_->text(), false);
  FitLabel(counter_, Units(129, 105, 87, 10), counter_->text(), true);
  lineText_ = line_->text();
  jobFile_ = JobLabel(this, Units(21, 118, 100, 10), Qt::AlignLeft);
  jobBytes_ = JobLabel(this, Units(116, 118, 100, 10), Qt::AlignRight);
  jobPace_ = JobLabel(this, Units(21, 131, 140, 10), Qt::AlignLeft);
  waitNotice_ = JobLabel(this, Units(21, 131, 140, 10), Qt::AlignLeft);
  waitNotice_->hide();
  stop_ = new QPushButton(Tr("Stop"), this);
  stop_->setGeometry(Units(166, 128, 50, 14));
  stop_->setAutoDefault(false);  // Enter never stops a copy by accident
  stop_->setEnabled(false);
  connect(stop_, &QPushButton::clicked, this, &ProgressWindow::stopRequested);
  bar_->setAccessibleName(QString::fromUtf8(Tr(text::kProgressBarName)));
  for (QLabel* job : {jobFile_, jobBytes_, jobPace_}) {
    job->setAccessibleDescription(QString::fromUtf8(Tr(text::kJobName)));
  }
  for (QWidget* child : {static_cast<QWidget*>(animation_), static_cast<QWidget*>(line_),
                         static_cast<QWidget*>(bar_), static_cast<QWidget*>(counter_)}) {
    child->installEventFilter(this);
  }
}

void ProgressWindow::reject() {
  if (stop_->isEnabled()) {
    emit stopRequested();
  }
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
  // The operation hides the window when it ends; the close box only stops it.
  event->ignore();
  if (stop_->isEnabled()) {
    emit stopRequested();
  }
}

void ProgressWindow::SetStoppable(bool stoppable) {
  stop_->setEnabled(stoppable);
}

void ProgressWindow::SetJob(const QString& file, const QString& bytes, const QString& pace) {
  SetShortened(jobFile_, file);
  SetShortened(jobBytes_, bytes);
  SetShortened(jobPace_, pace);
}

void ProgressWindow::SetWaitNotice(const QString& text) {
  SetShortened(waitNotice_, text);
  waitNotice_->setVisible(!text.isEmpty());
  jobPace_->setVisible(text.isEmpty());
}

QString ProgressWindow::WaitNotice() const {
  return waitNotice_->isVisible() ? waitNotice_->text() : QString();
}

void ProgressWindow::SetShortened(QLabel* label, const QString& text) {
  const QString shown =
      QFontMetrics(label->font()).elidedText(text, Qt::ElideMiddle, label->contentsRect().width());
  label->setText(shown);
  label->setToolTip(shown == text ? QString() : text);
  label->setAccessibleName(text);  // read whole, however short the label is
}

void ProgressWindow::BelongTo(QWidget* window) {
  // A dialog with a parent is transient for it: the window manager keeps it
  // above the main window, and a click there no longer hides it.
  const bool shown = isVisible();
  setParent(window, windowFlags());
  if (shown) {
    show();
  }
}

bool ProgressWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint) {
    ++paints_;
    if (watched == line_) {
      paintedLine_ = line_->text();
    }
  }
  return QDialog::eventFilter(watched, event);
}

void ProgressWindow::FitLabel(QLabel* label, const QRect& place, const QString& widest,
                              bool growLeft) {
  // As tall as the font's lines and as wide as the widest text it will show,
  // never narrower than its place; the counter grows to the left (it is
  // right-aligned), the line to the right. The window widens when a text
  // needs more room than it has between its margins.
  // Shown, the window keeps its size: the label takes what room there is.
  const int margin = Units(21, 0, 0, 0).left();
  const QFontMetrics metrics(label->font());
  const int height = std::max(place.height(), metrics.height());
  int width = std::max(place.width(), metrics.horizontalAdvance(widest) + 4);
  int left = place.left();
  if (growLeft) {
    left = place.right() + 1 - width;
    if (left < margin) {
      // Wider to the right: the counter keeps its distance from the right edge.
      if (isVisible()) {
        width -= margin - left;
      } else {
        setFixedWidth(this->width() + margin - left);
      }
      left = margin;
    }
  } else if (left + width + margin > this->width()) {
    if (isVisible()) {
      width = this->width() - margin - left;
    } else {
      setFixedWidth(left + width + margin);
    }
  }
  const int top = place.center().y() - height / 2;
  label->setGeometry(left, top, width, height);
}

void ProgressWindow::SetLine(const QString& text) {
  lineText_ = text;
  FitLabel(line_, Units(21, 68, 204, 8), text, false);
  SetShortened(line_, text);
}

void ProgressWindow::SetByteCounter(const QString& text) {
  if (QFontMetrics(counter_->font()).horizontalAdvance(text) + 4 > counter_->width()) {
    FitLabel(counter_, counter_->geometry(), text, true);
  }
  SetShortened(counter_, text);
}

void ProgressWindow::SetRange(std::uint32_t maximum) {
  // A range of 0 to 0 is Qt's busy indicator; a file of 0 bytes is whole as
  // soon as it starts, so its bar is shown full.
  empty_ = maximum == 0;
  if (empty_) {
    bar_->setRange(0, 1);
    bar_->setValue(1);
    return;
  }
  // Room for the transfer's largest count from its start: the counter
  // never cuts digits off, and does not jump while the count grows.
  const QString largest = QString::fromStdString(zq::ByteCounter(maximum, maximum));
  if (QFontMetrics(counter_->font()).horizontalAdvance(largest) + 4 > counter_->width()) {
    FitLabel(counter_, counter_->geometry(), largest, true);
  }
  shift_ = 0;
  while ((maximum >> shift_) > static_cast<std::uint32_t>(INT_MAX)) {
    ++shift_;
  }
  bar_->setRange(0, static_cast<int>(maximum >> shift_));
}

void ProgressWindow::SetPosition(std::uint32_t position) {
  // 0 empties the bar, also after a file of 0 bytes: a step that moves no
  // bytes shows none.
  bar_->setValue(empty_ && position > 0 ? 1 : static_cast<int>(position >> shift_));
}

void ProgressWindow::SetAnimation(int kind) {
  animation_->SetKind(kind);
}

QString ProgressWindow::Line() const {
  return lineText_;
}
QString ProgressWindow::ByteCounter() const {
  return counter_->toolTip().isEmpty() ? counter_->text() : counter_->toolTip();
}
QString ProgressWindow::JobFile() const {
  return jobFile_->toolTip().isEmpty() ? jobFile_->text() : jobFile_->toolTip();
}
QString ProgressWindow::JobBytes() const {
  return jobBytes_->toolTip().isEmpty() ? jobBytes_->text() : jobBytes_->toolTip();
}
QString ProgressWindow::JobPace() const {
  return jobPace_->toolTip().isEmpty() ? jobPace_->text() : jobPace_->toolTip();
}
int ProgressWindow::BarValue() const {
  return bar_->value();
}
int ProgressWindow::BarMaximum() const {
  return bar_->maximum();
}
int ProgressWindow::AnimationKind() const {
  return animation_->Kind();
}

}  // namespace zq
