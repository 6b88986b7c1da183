/*
 * Wraps one libusb context: Create initializes it, the destructor exits it, and HandlePending
 * handles whatever events are already due without blocking. WaitUntil is the blocking wait: under
 * libusb's event lock it polls libusb's descriptors together with the cancel signal's handle until
 * `done` holds, the limit passes or the signal fires.
 */
#include "platform/usb/usb_context.h"

#include <poll.h>

#include <cerrno>
#include <thread>
#include <vector>

#include "platform/cancel_signal.h"

namespace zq {

std::shared_ptr<UsbContext> UsbContext::Create(int& error) {
  libusb_context* context = nullptr;
  error = libusb_init(&context);
  if (error != LIBUSB_SUCCESS) {
    return nullptr;
  }
  return std::shared_ptr<UsbContext>(new UsbContext(context));
}

UsbContext::~UsbContext() {
  libusb_exit(context_);
}

void UsbContext::HandlePending() {
  timeval zero{0, 0};
  libusb_handle_events_timeout_completed(context_, &zero, nullptr);
}

UsbContext::Wait UsbContext::WaitUntil(const std::function<bool()>& done,
                                       const CancelSignal* cancel,
                                       std::chrono::milliseconds limit) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + limit;
  std::vector<pollfd> fds;
  for (;;) {
    libusb_lock_events(context_);
    Wait outcome = Wait::kDone;
    bool retry = false;
    // done() is checked before each poll, so a condition already met returns kDone without
    // waiting.
    while (!done()) {
      if (libusb_event_handling_ok(context_) == 0) {
        retry = true;  // a device is being closed: give the lock up for a moment
        break;
      }
      fds.clear();
      if (const libusb_pollfd** list = libusb_get_pollfds(context_); list != nullptr) {
        for (const libusb_pollfd** p = list; *p != nullptr; ++p) {
          fds.push_back({(*p)->fd, (*p)->events, 0});
        }
        libusb_free_pollfds(list);
      }
      if (cancel != nullptr) {
        // The cancel handle goes last, so fds.back() below is it.
        fds.push_back({cancel->Handle(), POLLIN, 0});
      }
      int timeout = -1;
      // A negative limit waits with no deadline (poll's -1); the rest is rounded up, so 0.4 ms
      // left polls for 1 ms rather than 0.
      if (limit.count() >= 0) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
          outcome = Wait::kTimedOut;
          break;
        }
        timeout = static_cast<int>(left.count());
      }
      const int ready = ::poll(fds.data(), fds.size(), timeout);
      if (ready < 0 && errno != EINTR) {
        outcome = Wait::kTimedOut;  // cannot wait: report it as a wait that ran out
        break;
      }
      timeval zero{0, 0};
      libusb_handle_events_locked(context_, &zero);
      // Events are handled first, so a completion that came with the cancel still wins: kCancelled
      // only when done() is still false.
      if (cancel != nullptr && (fds.back().revents & POLLIN) != 0 && !done()) {
        outcome = Wait::kCancelled;
        break;
      }
    }
    libusb_unlock_events(context_);
    if (!retry) {
      return outcome;
    }
    std::this_thread::yield();
  }
}

}  // namespace zq
