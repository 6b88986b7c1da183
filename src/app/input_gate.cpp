/*
 * Holds back user input across the whole application while an InputGate exists: the constructor
 * sets it in front of every object's events, and the destructor takes it out again. An input event
 * passes only when it is Ctrl+Q or aimed at the progress window or the current modal widget.
 */
#include "app/input_gate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcutEvent>
#include <QWidget>
#include <QWindow>

namespace zq {

namespace {

bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

bool IsCloseKey(const QEvent* event) {
  const QKeyCombination close(Qt::ControlModifier, Qt::Key_Q);
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
      // ShortcutOverride arrives as a QKeyEvent too, so one cast serves all three types.
      return static_cast<const QKeyEvent*>(event)->keyCombination() == close;
    case QEvent::Shortcut:
      return static_cast<const QShortcutEvent*>(event)->key() == QKeySequence(close);
    default:
      return false;
  }
}

}  // namespace

InputGate::InputGate(QWidget& progress) : progress_(progress) {
  qApp->installEventFilter(this);
}

InputGate::~InputGate() {
  qApp->removeEventFilter(this);
}

bool InputGate::eventFilter(QObject* watched, QEvent* event) {
  // Returning true swallows the event. Non-input events return false at once. For example, a mouse
  // press on the main window with no modal open is input, not Ctrl+Q, and not reaching the
  // progress window, so it is dropped.
  return IsInput(event->type()) && !IsCloseKey(event) && !Reaches(watched);
}

bool InputGate::Reaches(QObject* watched) const {
  const QWidget* modal = QApplication::activeModalWidget();
  // A widget counts by its top-level window, so every child of the progress window or the modal,
  // such as the Stop button, is let through.
  if (const auto* widget = qobject_cast<QWidget*>(watched)) {
    const QWidget* window = widget->window();
    return window == &progress_ || (modal != nullptr && window == modal);
  }
  // Native window objects carry no widget parent, so they are compared with the windows' handles
  // instead.
  if (const auto* window = qobject_cast<QWindow*>(watched)) {
    return window == progress_.windowHandle() ||
           (modal != nullptr && window == modal->windowHandle());
  }
  return false;  // an action's shortcut: none acts inside an operation
}

}  // namespace zq
