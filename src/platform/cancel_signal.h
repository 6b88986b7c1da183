#pragma once

#include <chrono>

namespace zq {

// A signal that a blocked endpoint call waits on beside its endpoint, so
// that another thread can make the call return. Once fired it stays fired
// until cleared.
class CancelSignal {
 public:
#ifdef _WIN32
  using NativeHandle = void*;  // a manual-reset event, signalled while fired
#else
  using NativeHandle = int;  // an eventfd, readable while fired
#endif

  CancelSignal();
  ~CancelSignal();
  CancelSignal(const CancelSignal&) = delete;
  CancelSignal& operator=(const CancelSignal&) = delete;

  void Fire();
  void Clear();
  bool Fired() const;
  // Sleeps up to `wait` (for ever when negative) until the signal fires;
  // whether it has.
  bool WaitFired(std::chrono::milliseconds wait) const;
  // What the system waits on: a descriptor to poll for reading, or an event.
  NativeHandle Handle() const {
    return handle_;
  }

 private:
  NativeHandle handle_;
};

}  // namespace zq
