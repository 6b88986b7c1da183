/*
 * Holds the Windows build's command table, here the single usb command with its usage line, help
 * text and runner, and the note on console paths, the order in which the console is looked for,
 * and the exit statuses.
 */
#include "cli/windows/system_commands.h"

#include "texts/text_mark.h"

namespace zq::cli {
namespace {

// The USB devices; the card as a folder is a command of the Linux build only.
constexpr Command kSystemCommands[] = {
    {"usb", "usb [--adopt VVVV:PPPP | --forget VVVV:PPPP]",
     Msg("Lists the USB devices whose vendor:product ID is a console's (the emulator's gadget\n"
         "1209:0005, %ZQ61_USB_IDS% and the adopted IDs): the ID, the driver Windows bound to\n"
         "each (its service name), whether zq61 can use it (WinUSB, or the console's own\n"
         "driver) and the device's name. For a console without such a driver it names the\n"
         "steps that bind WinUSB to it (Zadig, or zq61-winusb.inf). No console connection is\n"
         "made. --adopt VVVV:PPPP makes the ID a console ID for zq61 and zq61-cli (kept in\n"
         "%APPDATA%\\ZQ61 Program\\usb-ids); --forget VVVV:PPPP undoes it.\n"),
     RunUsb},
};

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const Command> SystemCommands() {
  return kSystemCommands;
}

std::string_view SystemUsageNote() {
  // The statuses 130 and 143 are 128 plus SIGINT (2) and SIGTERM (15), the same sum the console
  // event handler uses when it ends the process.
  return Msg(
      "Console paths start at zq:\\ (\"zq:\\GAME\", \"zq:/game\" and \"GAME\" are the same\n"
      "folder). The console is looked for among the devices of its USB driver, then\n"
      "among the USB devices bound to WinUSB whose ID is a console's, then among the\n"
      "emulators announced in %LOCALAPPDATA%\\ZQ61.\n"
      "Exit status: 0 success, 1 the operation failed, 2 wrong usage, 130 or 143 a\n"
      "transfer stopped by Ctrl-C, or by Ctrl-Break or the console window closing.\n");
}

}  // namespace zq::cli
