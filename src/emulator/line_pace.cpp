/*
 * Each call pushes the deadline on by the bytes' transfer time (512 bytes at 1 KiB/s add 500 ms),
 * with idle credit capped at kMaxCredit.
 */
#include "emulator/line_pace.h"

namespace zq::emu {

LinePace::Clock::time_point LinePace::Due(Clock::time_point now, std::size_t bytes) {
  if (kiBPerSecond_ == 0) {
    return now;
  }
  if (due_ < now - kMaxCredit) {
    due_ = now - kMaxCredit;
  }
  due_ += std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(
      static_cast<std::uint64_t>(bytes) * 1000000000ull / (kiBPerSecond_ * 1024ull)));
  return due_;
}

}  // namespace zq::emu
