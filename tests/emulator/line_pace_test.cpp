// The line speed on the emulator's clock: idle time counts for one second
// at most.
#include "emulator/line_pace.h"

#include <gtest/gtest.h>

namespace zq::emu {
namespace {

using namespace std::chrono_literals;
using Clock = LinePace::Clock;

TEST(LinePaceTest, IdleTimeCountsForOneSecondAtMost) {
  const Clock::time_point t0{};
  struct Case {
    const char* name;
    std::chrono::milliseconds idle;  // after the session starts, before the data
    std::size_t kiB;                 // sent at once at 64 KiB/s
    std::chrono::milliseconds due;   // after the data's start
  };
  const Case cases[] = {
      {"at once", 0ms, 64, 1000ms},
      {"after half a second", 500ms, 64, 500ms},
      {"after a minute of browsing", 60000ms, 128, 1000ms},
      {"after a minute, within the credit", 60000ms, 32, -500ms},
  };
  for (const Case& c : cases) {
    LinePace pace(64);
    pace.Restart(t0);
    const Clock::time_point start = t0 + c.idle;
    EXPECT_EQ(pace.Due(start, c.kiB * 1024) - start, Clock::duration(c.due)) << c.name;
  }
  LinePace unlimited(0);
  EXPECT_EQ(unlimited.Due(t0 + 5s, 1 << 20), t0 + 5s);
}

TEST(LinePaceTest, PacketsAddUpWithoutDrift) {
  LinePace pace(64);
  const Clock::time_point t0{};
  pace.Restart(t0);
  Clock::time_point due;
  for (int i = 0; i < 256 * 60; ++i) {  // a minute of 256-byte packets, each sent when due
    due = pace.Due(std::max(due, t0), 256);
  }
  EXPECT_EQ(due - t0, Clock::duration(60s));
}

}  // namespace
}  // namespace zq::emu
