#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace zq::cli {

struct ProgramStreams {
  std::ostream& out;
  std::ostream& err;
  std::istream& in;
  bool inputIsTerminal = false;
  bool errorIsTerminal = false;
  // The system's reason (errno) for output that could not be written, when
  // the stream behind `out` keeps one.
  std::function<int()> outputError;
  // The stop signal caught (SIGINT, SIGTERM), 0 while none came: the
  // transfer under way stops, and the run exits with 128 plus its number.
  std::function<int()> stopSignal;
  // Waits until a line can be read from `in`; false when a stop signal came
  // first. None: questions read at once.
  std::function<bool()> waitForInput;
};

// Runs zq61-cli on its arguments (without the program name) and returns the
// exit status.
int RunProgram(const std::vector<std::string>& arguments, ProgramStreams streams);

}  // namespace zq::cli
