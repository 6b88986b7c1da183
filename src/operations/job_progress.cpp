/*
 * Turns a copy job's counts into the progress window's texts: the file's place in the job, the
 * bytes done out of the total, and, once the job has run long enough, the rate and the time left.
 * The byte and rate texts share the KiB and MiB constants. JobPaceText derives the rate from done
 * and the elapsed seconds and hands it to FormatRate and FormatTimeLeft. Rates of zero, negative
 * or NaN, and too-early calls, give placeholder or empty text.
 */
#include "operations/job_progress.h"

#include <cmath>
#include <cstdio>

#include "texts/translate.h"

namespace zq {

namespace {

constexpr double kKiB = 1024.0;
constexpr double kMiB = 1024.0 * 1024.0;

// A byte count in `unit` (1: whole bytes), followed by `name` when it has one.
std::string InUnit(std::uint64_t bytes, double unit, const char* name) {
  char text[48];
  if (unit == 1.0) {
    std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(bytes));
  } else {
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / unit);
  }
  // An empty name adds nothing, not even a space.
  return std::string(text) + (name[0] != '\0' ? std::string(" ") + name : std::string());
}

}  // namespace

std::string JobFileText(const JobProgress& job) {
  return Fill(Tr("file %s of %s"), {std::to_string(job.file), std::to_string(job.files)});
}

std::string JobBytesText(const JobProgress& job) {
  // Totals below 1024 are shown in whole bytes on both sides.
  if (job.bytes < 1024) {
    return Fill(Tr("%s of %s"), {InUnit(job.done, 1.0, ""), InUnit(job.bytes, 1.0, Tr("bytes"))});
  }
  // The unit is chosen from the total, so done and total share it. For example, a total of 3145728
  // bytes uses MB, and done 1572864 gives "1.5" of "3.0 MB" before Fill.
  const bool mega = static_cast<double>(job.bytes) >= kMiB;
  const double unit = mega ? kMiB : kKiB;
  const char* name = mega ? "MB" : "KB";
  return Fill(Tr("%s of %s"), {InUnit(job.done, unit, ""), InUnit(job.bytes, unit, name)});
}

std::string FormatRate(double bytesPerSecond) {
  // Written with a negation so that NaN, as well as zero or negative values, gives "-".
  if (!(bytesPerSecond > 0.0) || !std::isfinite(bytesPerSecond)) {
    return "-";
  }
  char text[32];
  if (bytesPerSecond >= kMiB) {
    std::snprintf(text, sizeof text, "%.1f MB/s", bytesPerSecond / kMiB);
  } else {
    std::snprintf(text, sizeof text, "%.1f KB/s", bytesPerSecond / kKiB);
  }
  return text;
}

std::string FormatTimeLeft(std::uint64_t bytesLeft, double bytesPerSecond) {
  if (!(bytesPerSecond > 0.0) || !std::isfinite(bytesPerSecond)) {
    return "-:--";
  }
  // Rounding up keeps a fraction of a second from showing as "0:00". For example, 1000000 bytes at
  // 24576 B/s is 40.7 s, which becomes 41 and shows as "0:41".
  const double seconds = std::ceil(static_cast<double>(bytesLeft) / bytesPerSecond);
  // Beyond a day the estimate says nothing useful; keep the field short.
  if (seconds > 86400.0) {
    // This check also keeps the cast to unsigned below well in range.
    return ">24h";
  }
  const auto whole = static_cast<unsigned>(seconds);
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%u:%02u:%02u", whole / 3600, whole / 60 % 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%u:%02u", whole / 60, whole % 60);
  }
  return text;
}

std::string JobPaceText(const JobProgress& job, double seconds) {
  // The negated test also treats NaN seconds as too early. With done at 0 there is no rate to
  // show.
  if (!(seconds >= kJobPaceAfterSeconds) || job.done == 0) {
    return {};
  }
  const double rate = static_cast<double>(job.done) / seconds;
  // Clamped so that done beyond bytes gives 0 left instead of wrapping around.
  const std::uint64_t left = job.bytes > job.done ? job.bytes - job.done : 0;
  return Fill(Tr("%s, %s left"), {FormatRate(rate), FormatTimeLeft(left, rate)});
}

}  // namespace zq
