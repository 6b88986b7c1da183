/*
 * Any one sign is enough: a modal widget, a popup, an override cursor, or an event loop nested
 * inside the main one.
 */
#include "app/window_busy.h"

#include <QApplication>
#include <QThread>

namespace zq {

bool SomethingRunsInWindow() {
  return QApplication::activeModalWidget() != nullptr ||
         QApplication::activePopupWidget() != nullptr ||
         QApplication::overrideCursor() != nullptr || QThread::currentThread()->loopLevel() > 1;
}

}  // namespace zq
