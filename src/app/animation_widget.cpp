/*
 * Paints the progress window's loop: two pictures resting on the widget's bottom edge and a white
 * sheet moved along an arc between them. A 60 ms timer steps the frame through kFrames positions
 * and repaints. SetKind chooses the right picture, restarts the loop and renames the widget for
 * screen readers. All geometry is derived from the current widget size at each paint, so a resize
 * needs no bookkeeping.
 */
#include "app/animation_widget.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "app/accessibility.h"
#include "app/window_texts.h"
#include "texts/translate.h"

namespace zq {

AnimationWidget::AnimationWidget(QWidget* parent) : QWidget(parent) {
  InstallAccessibleFactory();  // read as an animation, named by what it shows
  setAccessibleName(QString::fromUtf8(Tr(text::kAnimationIdle)));
  // 60 ms per frame over 24 frames makes one flight last 1.44 s before frame 23 wraps back to 0.
  timer_.setInterval(60);
  connect(&timer_, &QTimer::timeout, this, [this] {
    frame_ = (frame_ + 1) % kFrames;
    update();
  });
}

void AnimationWidget::SetKind(int kind) {
  // Setting the idle kind (-1) again is not skipped, so it still stops the timer and repaints.
  if (kind == kind_ && kind_ >= 0) {
    return;  // the next file of a copy: the picture flies on
  }
  // Out-of-range kinds fold to -1, the idle state, so kAnimationNames is only indexed with 0 to 3.
  kind_ = (kind >= 0 && kind <= 3) ? kind : -1;
  frame_ = 0;
  setAccessibleName(
      QString::fromUtf8(Tr(kind_ < 0 ? text::kAnimationIdle : text::kAnimationNames[kind_])));
  if (kind_ < 0) {
    timer_.stop();
  } else {
    timer_.start();
  }
  update();
}

// A darker back panel with a tab over its left 35 % to 45 %, then a lighter front panel over the
// lower 70 % of the box.
void AnimationWidget::PaintFolder(QPainter& painter, QRectF box) const {
  painter.setPen(QPen(QColor(0x8a, 0x65, 0x00), 1.2));
  painter.setBrush(QColor(0xe0, 0xa8, 0x00));
  QPainterPath tab;
  tab.moveTo(box.left(), box.top());
  tab.lineTo(box.left() + box.width() * 0.35, box.top());
  tab.lineTo(box.left() + box.width() * 0.45, box.top() + box.height() * 0.15);
  tab.lineTo(box.right(), box.top() + box.height() * 0.15);
  tab.lineTo(box.right(), box.bottom());
  tab.lineTo(box.left(), box.bottom());
  tab.closeSubpath();
  painter.drawPath(tab);
  painter.setBrush(QColor(0xf7, 0xc9, 0x48));
  painter.drawRect(
      QRectF(box.left(), box.top() + box.height() * 0.3, box.width(), box.height() * 0.7));
}

// A body narrowing from a 10 % inset at the top to 20 % at the bottom, a lid band above it, and
// three ribs at 35 %, 50 % and 65 % of the width.
void AnimationWidget::PaintBin(QPainter& painter, QRectF box) const {
  painter.setPen(QPen(QColor(0x3a, 0x4a, 0x5c), 1.5));
  painter.setBrush(QColor(0xb8, 0xc4, 0xd2));
  QPolygonF body;
  body << QPointF(box.left() + box.width() * 0.1, box.top() + box.height() * 0.2)
       << QPointF(box.right() - box.width() * 0.1, box.top() + box.height() * 0.2)
       << QPointF(box.right() - box.width() * 0.2, box.bottom())
       << QPointF(box.left() + box.width() * 0.2, box.bottom());
  painter.drawPolygon(body);
  painter.drawRect(
      QRectF(box.left(), box.top() + box.height() * 0.08, box.width(), box.height() * 0.12));
  for (int i = 1; i <= 3; ++i) {
    const double x = box.left() + box.width() * (0.2 + 0.15 * i);
    painter.drawLine(QPointF(x, box.top() + box.height() * 0.35),
                     QPointF(x, box.bottom() - box.height() * 0.1));
  }
}

QRectF AnimationWidget::SheetRect(int frame) const {
  const QRectF area = rect();
  const auto [left, right] = Pictures();
  // The sheet flies on an arc from the left picture to the right one, its
  // top never above the widget's: the arc is as high as the room allows.
  const double t = static_cast<double>(frame) / (kFrames - 1);
  const QPointF from(left.center().x(), left.top() + left.height() * 0.25);
  const QPointF to(right.center().x(), right.top() + right.height() * 0.25);
  // This is how far the higher start point can rise before the sheet's top passes y = 0, less one
  // pixel. With start points at y 40 in a 100-high widget, room is 40 − 12 − 1 = 27, below 0.35 ·
  // 100 = 35, so the lift peaks at 27.
  const double room = std::max(0.0, std::min(from.y(), to.y()) - kSheetHeight / 2 - 1);
  const double lift = std::min(area.height() * 0.35, room) * std::sin(t * 3.14159265358979);
  const QPointF centre(from.x() + (to.x() - from.x()) * t,
                       from.y() + (to.y() - from.y()) * t - lift);
  return QRectF(centre.x() - kSheetWidth / 2, centre.y() - kSheetHeight / 2, kSheetWidth,
                kSheetHeight);
}

std::pair<QRectF, QRectF> AnimationWidget::Pictures() const {
  // Both pictures stand on the widget's bottom, leaving the height above
  // them to the sheet's arc.
  const QRectF area = rect();
  // Each picture is 60 % of the height or a quarter of the width, whichever is smaller, and is 5
  // wide by 4 high. A 300×100 widget gives size 60, pictures 60×48 with tops at 100 − 48 − 2 = 50,
  // lefts at 24 and 216.
  const double size = std::min(area.height() * 0.6, area.width() * 0.25);
  const double top = area.bottom() - size * 0.8 - 2;
  return {QRectF(area.left() + area.width() * 0.08, top, size, size * 0.8),
          QRectF(area.right() - area.width() * 0.08 - size, top, size, size * 0.8)};
}

void AnimationWidget::PaintSheet(QPainter& painter, const QRectF& sheet) const {
  painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
  painter.setBrush(Qt::white);
  painter.drawRect(sheet);
  for (int line = 0; line < 4; ++line) {
    const double y = sheet.top() + 6 + line * 4;
    painter.drawLine(QPointF(sheet.left() + 3, y), QPointF(sheet.right() - 3, y));
  }
}

void AnimationWidget::paintEvent(QPaintEvent*) {
  // Idle leaves the widget blank; the timer is stopped then too.
  if (kind_ < 0) {
    return;
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const auto [left, right] = Pictures();
  // Kinds 0 and 2 fly into a bin, kinds 1 and 3 into a second folder.
  const bool removing = kind_ == 0 || kind_ == 2;
  PaintFolder(painter, left);
  if (removing) {
    PaintBin(painter, right);
  } else {
    PaintFolder(painter, right);
  }
  // The sheet is drawn last so it passes in front of both pictures.
  PaintSheet(painter, SheetRect(frame_));
}

}  // namespace zq
