#pragma once

#include <functional>
#include <memory>

namespace zq {

// Runs `changed` (on a thread of its own) each time a USB device comes or
// goes, for as long as the returned object lives; null where this system
// gives the window no such notice (its watcher then looks on its timer).
std::shared_ptr<void> NoticeUsbChanges(std::function<void()> changed);

}  // namespace zq
