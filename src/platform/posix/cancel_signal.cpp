/*
 * CancelSignal on an eventfd. Fire adds to its counter, which makes it readable. Clear reads the
 * counter back to zero. Fired and WaitFired poll for readability.
 */
#include "platform/cancel_signal.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace zq {

// Non-blocking, so Clear on a signal that was never fired returns at once.
CancelSignal::CancelSignal() : handle_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (handle_ < 0) {
    throw std::runtime_error("eventfd failed");
  }
}

CancelSignal::~CancelSignal() {
  ::close(handle_);
}

void CancelSignal::Fire() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(handle_, &one, sizeof one);
}

void CancelSignal::Clear() {
  std::uint64_t value = 0;
  // Without the semaphore flag, one read returns the whole count and resets it to zero. A single
  // Clear therefore undoes any number of Fires.
  [[maybe_unused]] const ssize_t n = ::read(handle_, &value, sizeof value);
}

bool CancelSignal::Fired() const {
  return WaitFired(std::chrono::milliseconds(0));
}

bool CancelSignal::WaitFired(std::chrono::milliseconds wait) const {
  pollfd p{handle_, POLLIN, 0};
  // A negative wait becomes poll's -1, which waits for ever.
  const int timeout = wait.count() < 0 ? -1 : static_cast<int>(wait.count());
  int n;
  // Interrupted polls restart with the full timeout.
  while ((n = ::poll(&p, 1, timeout)) < 0 && errno == EINTR) {
  }
  return n > 0 && (p.revents & POLLIN) != 0;
}

}  // namespace zq
