/*
 * Turns transfer state into the terminal's progress text. It takes the quoted name from the
 * operation line, then computes the rate and the time left. These come either from the file's own
 * bytes and time, or from the whole job's bytes and time since the job started.
 */
#include "cli/progress_text.h"
#include "texts/translate.h"

#include <cmath>
#include <cstdio>

namespace zq::cli {

std::string ProgressSubject(std::string_view operationLine) {
  const auto first = operationLine.find('\'');
  const auto last = operationLine.rfind('\'');
  // With no quote, or a single one (last equals first), the whole line is used. For "copying
  // 'A.ZXE'" the quotes are at 8 and 14, so the substring starts at 9 with length 5 and gives
  // "A.ZXE".
  if (first == std::string_view::npos || last <= first) {
    return std::string(operationLine);
  }
  return std::string(operationLine.substr(first + 1, last - first - 1));
}

namespace {

std::string LineWithPace(std::string_view subject, std::uint64_t done, std::uint64_t total,
                         std::uint64_t moved, std::uint64_t left, double seconds) {
  // The rate is bytes moved per second. When no time has passed yet, the rate is 0 instead of a
  // division by zero.
  const double rate = seconds > 0.0 ? static_cast<double>(moved) / seconds : 0.0;
  // TRANSLATORS: a file's progress line: its name, the bytes done and in all,
  // the rate and the time left.
  return Fill(Tr("%1  %2 / %3 bytes  %4  %5 left"),
              {subject, std::to_string(done), std::to_string(total), FormatRate(rate),
               FormatTimeLeft(left, rate)});
}

}  // namespace

std::string ProgressLine(std::string_view subject, std::uint64_t done, std::uint64_t total,
                         double seconds) {
  // The bytes left are clamped at zero when done exceeds total, because the unsigned subtraction
  // would otherwise wrap around.
  return LineWithPace(subject, done, total, done, total > done ? total - done : 0, seconds);
}

std::string ProgressLine(std::string_view subject, std::uint64_t done, std::uint64_t total,
                         const JobProgress& job, double jobSeconds) {
  return LineWithPace(subject, done, total, job.done,
                      job.bytes > job.done ? job.bytes - job.done : 0, jobSeconds);
}

std::string JobLinePrefix(const JobProgress& job) {
  return "[" + JobFileText(job) + ", " + JobBytesText(job) + "] ";
}

}  // namespace zq::cli
