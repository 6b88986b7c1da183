// zq61-cli: the console's device operations from a terminal.
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_program.h"
#include "cli/exit_status.h"
#include "cli/standard_output_buffer.h"
#include "cli/stop_signals.h"
#include "platform/program_arguments.h"
#include "platform/standard_streams.h"
#include "texts/translate.h"

int main(int argc, char** argv) {
  // Signals are caught first, so a stop arriving while the rest starts up is still seen.
  zq::cli::CatchStopSignals();
  std::vector<std::string> arguments = zq::ProgramArguments(argc, argv);
  // --lang is removed from the arguments and applied before anything is printed, so even the
  // language option's own error is shown in the chosen language.
  const zq::LanguageOption language = zq::TakeLanguageOption(arguments);
  zq::SetLanguage(zq::ChooseLanguage(language.language, std::nullopt));
  if (!language.error.empty()) {
    std::cerr << "zq61-cli: " << language.error << "\n";
    return zq::cli::kExitUsage;
  }
  // Standard output is buffered. Its write errors stay recorded in `output`, and RunProgram reads
  // them through the lambda below.
  zq::cli::StandardOutputBuffer output(zq::StandardStream::kOutput);
  zq::cli::StandardOutputBuffer errors(zq::StandardStream::kError);
  std::ostream out(&output);
  // Messages and progress go out as they are made, as on std::cerr.
  std::ostream err(&errors);
  // unitbuf flushes after every output operation, so err behaves unbuffered.
  err << std::unitbuf;
  zq::cli::ProgramStreams streams{out,
                                  err,
                                  std::cin,
                                  zq::IsTerminal(zq::StandardStream::kInput),
                                  zq::IsTerminal(zq::StandardStream::kError),
                                  [&output] { return output.Error(); },
                                  zq::cli::StopSignalCaught,
                                  zq::cli::WaitForInputOrStop};
  return zq::cli::RunProgram(arguments, streams);
}
