/*
 * Wraps a UsbHotplugNotice built on `changed` in a type-erased shared pointer for the caller.
 */
#include "app/usb_change_notice.h"

#include "platform/usb/usb_hotplug_notice.h"

namespace zq {

std::shared_ptr<void> NoticeUsbChanges(std::function<void()> changed) {
  return std::make_shared<UsbHotplugNotice>(std::move(changed));
}

}  // namespace zq
