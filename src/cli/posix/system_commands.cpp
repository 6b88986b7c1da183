/*
 * Holds the table of the Linux-only commands: mount, umount and usb. Each entry gives the
 * command's name, its usage line, its help text marked with Msg, and the function that runs it.
 * The file also holds the note added to the general usage text. That note says how console paths
 * are written and where the console is searched for: first USB devices with a known ID, then the
 * device directory chosen from the environment variables. It also lists the exit statuses. The
 * table is a constant array, so its entries live for the whole run.
 */
#include "cli/posix/system_commands.h"

#include "texts/text_mark.h"

namespace zq::cli {

namespace {

// The card as a folder (FUSE) and the USB devices: Linux only.
constexpr Command kSystemCommands[] = {
    {"mount", "mount [--foreground | --background] [-o OPTION] [--cache-size MIB] MOUNTPOINT",
     Msg("Mounts the card (zq:\\) at the PC folder MOUNTPOINT with FUSE, so that every program\n"
         "can use it: cp, rsync, the desktop's file manager. Runs until unmounted\n"
         "(zq61-cli umount MOUNTPOINT, fusermount3 -u MOUNTPOINT, or Ctrl-C); --background\n"
         "returns once the card is mounted. The console moves whole files only: a file is\n"
         "fetched whole when it is first opened and kept in a cache under\n"
         "$XDG_CACHE_HOME/zq61 (at most MIB, default 256), and a file written is sent whole\n"
         "when the program closes it, so an error reaches that program's close: a name that\n"
         "is not 8.3 or holds a character the card refuses (EINVAL, ENAMETOOLONG), a card\n"
         "too full (ENOSPC), a console gone (EIO). Names beginning with a period (temporary\n"
         "files of rsync and editors) stay on the PC until renamed to a card name. mv of a\n"
         "file sends it under its new name and removes the old one; mv of a folder copies and\n"
         "removes (EXDEV: the console has no rename). A failed send keeps the file, listed,\n"
         "for the next close; Ctrl-C, SIGTERM and umount wait up to 10 s for open files,\n"
         "send what they can and keep the rest under $XDG_DATA_HOME/zq61, naming it on\n"
         "standard error. Listings are kept 3 seconds. A console that went away and came\n"
         "back is served again without a new mount. While mounted, the window and the other\n"
         "commands say that the console is in use by the mount. -o passes a FUSE mount\n"
         "option (allow_other lets other users read; the card is the mounting user's only).\n"),
     RunMount},
    {"umount", "umount MOUNTPOINT",
     Msg("Unmounts a card mounted by zq61-cli mount: ends the mount as Ctrl-C does\n"
         "and waits for it (fusermount3 -u for a mount point of another program).\n"),
     RunUmount},
    {"usb", "usb [--adopt VVVV:PPPP | --forget VVVV:PPPP]",
     Msg("Lists the USB devices that could be a console: those whose vendor:product ID is in\n"
         "the console list (the emulator's gadget 1209:0005, $ZQ61_USB_IDS and the adopted\n"
         "IDs) and the candidates: devices no list names with a vendor-specific interface laid\n"
         "out as the console's (a bulk IN first, a bulk OUT third). Each row gives the bus,\n"
         "the port, the ID, whether it is listed or a candidate, the product string and\n"
         "whether this user can open it (and why not: no permission, busy). No console\n"
         "connection is made, and a candidate is never written to.\n"
         "--adopt VVVV:PPPP makes the ID a console ID for zq61 and zq61-cli (kept in\n"
         "~/.config/ZQ61 Program/usb-ids); as root it also installs a udev rule for it in\n"
         "/etc/udev/rules.d and reloads udev, else it prints the rule and the commands that\n"
         "install it. --forget VVVV:PPPP undoes both.\n"),
     RunUsb},
};

}  // namespace

// The array converts to a span over all of its entries. Because the array is static, the span
// stays valid for as long as the program runs, and callers can search it by name.
std::span<const Command> SystemCommands() {
  return kSystemCommands;
}

// The exit statuses for signals are 128 plus the signal's number: SIGINT is 2, giving 130, and
// SIGTERM is 15, giving 143. These match what the stop-signal handling makes the program return
// after a transfer is stopped.
std::string_view SystemUsageNote() {
  return Msg(
      "Console paths start at zq:\\ (\"zq:\\GAME\", \"zq:/game\" and \"GAME\" are the same\n"
      "folder). The console is looked for among the USB devices whose vendor:product ID\n"
      "is 1209:0005 (the emulator's gadget) or in $ZQ61_USB_IDS (vvvv:pppp[,...]), then in\n"
      "the device directory: $ZQ61_DEVICE_DIR, else $XDG_RUNTIME_DIR/zq61, else\n"
      "/tmp/zq61-<uid>. ZQ61_TRANSPORT=usb or =dir keeps to one of the two.\n"
      "Exit status: 0 success, 1 the operation failed, 2 wrong usage, 130 or 143 a\n"
      "transfer stopped by SIGINT (Ctrl-C) or SIGTERM.\n");
}

}  // namespace zq::cli
