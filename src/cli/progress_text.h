#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "operations/job_progress.h"

namespace zq::cli {

// The file name shown by the progress output: the text between the first
// and the last single quote of the progress window's operation line
// ("now copying file 'GAME.ZXE'"), or the whole line when it has none.
std::string ProgressSubject(std::string_view operationLine);

// The rate and the time left: FormatRate and FormatTimeLeft of the job's
// texts (operations/job_progress.h).
using zq::FormatRate;
using zq::FormatTimeLeft;

// The one updating line shown on a terminal while a file moves:
// "GAME.ZXE  12288 / 40960 bytes  24.0 KB/s  0:01 left".
std::string ProgressLine(std::string_view subject, std::uint64_t done, std::uint64_t total,
                         double seconds);

// The same during a copy of several files: the rate and the time left are
// the job's (what remains of it, at its pace since its start).
std::string ProgressLine(std::string_view subject, std::uint64_t done, std::uint64_t total,
                         const JobProgress& job, double jobSeconds);

// What leads a file's line during a copy of several files:
// "[file 2 of 4, 1.2 MB of 20.0 MB] ".
std::string JobLinePrefix(const JobProgress& job);

}  // namespace zq::cli
