#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace zq::emu {

// The console's line speed: file data may not move faster than `rate`
// bytes a second. Time the line stood idle counts for a little only
// (kMaxCredit), as a real link has no store of unused bandwidth: a copy
// after a minute of browsing runs at the line's speed, not at a burst
// paid for by the idle minute.
class LinePace {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr std::chrono::seconds kMaxCredit{1};

  // `kiBPerSecond` 0: no limit.
  explicit LinePace(std::uint32_t kiBPerSecond) : kiBPerSecond_(kiBPerSecond) {}

  bool Limited() const { return kiBPerSecond_ != 0; }
  // A new session: what was sent before does not count.
  void Restart(Clock::time_point now) { due_ = now; }
  // The moment by which `bytes` more may have moved, at `now`; `now` when
  // there is no limit.
  Clock::time_point Due(Clock::time_point now, std::size_t bytes);

 private:
  std::uint32_t kiBPerSecond_;
  Clock::time_point due_{};
};

}  // namespace zq::emu
