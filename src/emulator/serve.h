#pragma once

#include "emulator/emulator_options.h"

namespace zq::emu {

// Serves the console the options describe until Ctrl-C (or SIGTERM, or the
// console window's closing), then removes its endpoints; the exit status of
// zq61-emu. It says on standard output where the host finds it.
int ServeConsole(const EmulatorOptions& options);

// The card's line of that message: "card DIR (16 MiB, firmware 2.0)".
std::string CardText(const ConsoleConfig& config);

}  // namespace zq::emu
