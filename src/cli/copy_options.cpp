/*
 * Splits put/get arguments into cp-like options and paths. It hands the chosen answers to the
 * terminal UI and the device before the copy, and prints the tally line afterwards, only when an
 * option was given.
 */
#include "cli/copy_options.h"

#include <ostream>

namespace zq::cli {

// A later -n or -i overrides an earlier one. Every word after "--" is a path, even "-n". An
// unknown word such as "-x" is kept as a path.
CopyOptions SplitCopyOptions(const std::vector<std::string>& words) {
  CopyOptions options;
  bool optionsEnded = false;
  for (const std::string& word : words) {
    if (optionsEnded) {
      options.paths.push_back(word);
    } else if (word == "--") {
      optionsEnded = true;
    } else if (word == "-n" || word == "--no-clobber") {
      options.existing = ExistingFiles::Skip;
      options.given = true;
    } else if (word == "-i" || word == "--interactive") {
      options.existing = ExistingFiles::Ask;
      options.given = true;
    } else if (word == "--merge") {
      options.merge = true;
      options.given = true;
    } else {
      options.paths.push_back(word);
    }
  }
  return options;
}

void ApplyCopyOptions(const CopyOptions& options, TerminalUserInterface& ui,
                      DeviceOperations& device) {
  ui.SetExistingFiles(options.existing);
  device.SetMergeCopies(options.merge);
}

void PrintCopySummary(std::ostream& out, const CopyOptions& options,
                      const DeviceOperations::CopyTally& tally, bool succeeded) {
  // Without options the output stays as plain as cp's, so no summary line is printed.
  if (!options.given) {
    return;
  }
  out << "copied " << tally.copied << ", skipped " << tally.skipped;
  // A copy ends at its first failure or stop: the file at hand is counted as such.
  if (tally.stopped) {
    out << ", stopped 1";
  } else {
    // A copy stops at its first failure, so the count of failed files is 0 or 1.
    out << ", failed " << (succeeded ? 0 : 1);
  }
  out << '\n' << std::flush;
}

}  // namespace zq::cli
