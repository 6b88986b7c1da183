/*
 * Implements the cancel signal with a manual-reset Win32 event: Fire sets it and Clear resets it,
 * and once set it stays set for every waiter until cleared.
 */
#include "platform/cancel_signal.h"

#include "platform/windows/windows_api.h"

#include <stdexcept>

namespace zq {

CancelSignal::CancelSignal() : handle_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  if (handle_ == nullptr) {
    throw std::runtime_error("CreateEvent failed");
  }
}

CancelSignal::~CancelSignal() {
  ::CloseHandle(handle_);
}

void CancelSignal::Fire() {
  ::SetEvent(handle_);
}

void CancelSignal::Clear() {
  ::ResetEvent(handle_);
}

bool CancelSignal::Fired() const {
  return WaitFired(std::chrono::milliseconds(0));
}

bool CancelSignal::WaitFired(std::chrono::milliseconds wait) const {
  // A negative wait means waiting without end; Fired passes zero so that it only polls.
  const DWORD timeout = wait.count() < 0 ? INFINITE : static_cast<DWORD>(wait.count());
  return ::WaitForSingleObject(handle_, timeout) == WAIT_OBJECT_0;
}

}  // namespace zq
