#include "cli/command_table.h"

namespace zq::cli {

// The card as a folder and the USB device list are commands of the Linux
// build only.
std::span<const Command> SystemCommands() {
  return {};
}

std::string_view SystemUsageNote() {
  return "Console paths start at zq:\\ (\"zq:\\GAME\", \"zq:/game\" and \"GAME\" are the same\n"
         "folder). The console is looked for among the devices of its USB driver, then\n"
         "among the emulators announced in %LOCALAPPDATA%\\ZQ61.\n"
         "Exit status: 0 success, 1 the operation failed, 2 wrong usage, 130 or 143 a\n"
         "transfer stopped by Ctrl-C, or by Ctrl-Break or the console window closing.\n";
}

}  // namespace zq::cli
