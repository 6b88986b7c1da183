#pragma once

#include <cstdint>
#include <optional>

namespace zq {

// A moment as the PC's clock shows it, in its own time zone.
struct LocalTime {
  int year = 0;    // e.g. 2026
  int month = 0;   // 1..12
  int day = 0;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..60
};

// The local time of `secondsSince1970` (UTC); nullopt when the system cannot
// show it.
std::optional<LocalTime> LocalTimeOf(std::int64_t secondsSince1970);

}  // namespace zq
