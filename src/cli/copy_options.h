#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/terminal_user_interface.h"
#include "operations/device_operations.h"

namespace zq::cli {

// The options of put and get, as cp has them: -n/--no-clobber leaves files
// that exist, -i/--interactive asks about each (the last of the two wins;
// without either a file is replaced), --merge copies into folders that exist
// and skips the files already whole there. "--" ends the options; any other
// word is a path.
struct CopyOptions {
  ExistingFiles existing = ExistingFiles::Replace;
  bool merge = false;
  bool given = false;  // any of them
  std::vector<std::string> paths;
};

CopyOptions SplitCopyOptions(const std::vector<std::string>& words);

// Sets the copy's answers and merging before it runs.
void ApplyCopyOptions(const CopyOptions& options, TerminalUserInterface& ui,
                      DeviceOperations& device);

// "copied N, skipped N, failed N": the files the copy wrote and left, and
// whether it failed on one (a copy stops at its first failure). A copy the
// person stopped (at the question, or while a file moved) ends "copied N,
// skipped N, stopped 1" instead. Printed when an option was given.
void PrintCopySummary(std::ostream& out, const CopyOptions& options,
                      const DeviceOperations::CopyTally& tally, bool succeeded);

}  // namespace zq::cli
