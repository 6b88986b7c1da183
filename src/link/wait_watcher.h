#pragma once

#include <chrono>

namespace zq {

// Told on the waiting thread while a packet waits for the console beyond a
// quick answer, so that a window can show the wait and offer to give it up.
// The time-out still ends the wait when the watcher lets it run.
class WaitWatcher {
 public:
  virtual ~WaitWatcher() = default;
  // At every tick of a wait that has lasted `waited` of its `limit`; false
  // gives the wait up at once (the person stopped it).
  virtual bool Waiting(std::chrono::milliseconds waited, std::chrono::milliseconds limit) = 0;
  // The wait that Waiting was told of has ended: answered, timed out or
  // given up.
  virtual void WaitEnded() = 0;

  // How often Waiting is called during a wait.
  static constexpr std::chrono::milliseconds kTick{100};
};

}  // namespace zq
