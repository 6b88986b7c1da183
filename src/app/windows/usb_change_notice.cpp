/*
 * Gives no USB notice here: always null, so the watcher looks on its timer.
 */
#include "app/usb_change_notice.h"

namespace zq {

std::shared_ptr<void> NoticeUsbChanges(std::function<void()>) {
  return nullptr;
}

}  // namespace zq
