#pragma once

#include <cstdint>
#include <string>

namespace zq {

// The whole job of a copy of several files, beside the moving file's own
// counter: known before the first write, from the walk of the selection
// (PC side) or of the card's listing (console side).
struct JobProgress {
  std::uint32_t files = 0;  // files the job moves
  std::uint64_t bytes = 0;  // their bytes
  std::uint32_t file = 0;   // the file moving now, counted from 1; 0 before the first
  std::uint64_t done = 0;   // bytes moved so far
};

// The pace is shown only once the job has run this long: before, a rate
// measured over a few packets says nothing.
inline constexpr double kJobPaceAfterSeconds = 3.0;

// "file 12 of 240".
std::string JobFileText(const JobProgress& job);
// "1.2 MB of 20.0 MB" (bytes below one KB counted as such: "300 of 900 bytes").
std::string JobBytesText(const JobProgress& job);
// "1.5 KB/s", "2.3 MB/s"; "-" while nothing can be measured yet.
std::string FormatRate(double bytesPerSecond);
// Time left as "m:ss" (or "h:mm:ss"), ">24h" beyond a day, "-:--" while the
// rate is unknown.
std::string FormatTimeLeft(std::uint64_t bytesLeft, double bytesPerSecond);

// "24.0 KB/s, 0:42 left" after `seconds` of the job; empty before
// kJobPaceAfterSeconds or while nothing has moved.
std::string JobPaceText(const JobProgress& job, double seconds);

}  // namespace zq
