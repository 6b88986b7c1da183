/*
 * Builds zq61-cli's list of commands and the usage texts made from it. A constant table holds the
 * commands every build has. Commands() joins it, once, with this system's SystemCommands() into
 * one static list. FindCommand looks names up in that list, and ProgramUsage and CommandUsage
 * print its synopses and help. The help texts stay untranslated in the table and pass through Tr
 * only when they are shown.
 */
#include "cli/command_table.h"

#include <algorithm>
#include <vector>

#include "texts/translate.h"

namespace zq::cli {

namespace {

// The order here is the order of the command lines in ProgramUsage. Each entry's run function is
// declared in command_table.h. The mp3 synopsis spans two lines, and its second line begins with
// two spaces. ProgramUsage puts "  " before the whole synopsis, so "mp3 send" lines up under "mp3
// show".
constexpr Command kCommands[] = {
    {"info", "info",
     Msg("Shows the console's identification bytes, its firmware version, the block size the\n"
         "link uses with it, and the card's total, used and free bytes.\n"),
     RunInfo},
    {"df", "df",
     Msg("Shows the card's total, used and free space in bytes, then in KB as the status bar\n"
         "of the window shows it.\n"),
     RunDf},
    {"ls", "ls [CONSOLE_FOLDER]",
     Msg("Lists a console folder (default zq:\\): one row per entry with its type (DIR or\n"
         "FILE), name, size in bytes and date.\n"),
     RunLs},
    {"mkdir", "mkdir CONSOLE_FOLDER",
     Msg("Creates one folder on the card; its parent must exist.\n"), RunMkdir},
    {"rm", "rm CONSOLE_PATH...",
     Msg("Removes files and folders from the card, in the order given, stopping at the first\n"
         "failure. A path ending in a backslash (or slash) is a folder, removed with all it\n"
         "holds; any other path is a file.\n"),
     RunRm},
    {"put", "put [-n | -i] [--merge] PC_PATH... CONSOLE_FOLDER",
     Msg("Copies PC files and folders (with everything in them) into a console folder. Before\n"
         "anything is written the whole selection is checked against the free space of the\n"
         "card and against the card's 8.3 names; a refused name writes nothing, and so do two\n"
         "names that differ only in case, which the card takes for one.\n"
         "A card file of the same name (in any case) is replaced; -n (--no-clobber) leaves it,\n"
         "-i (--interactive) asks on the terminal. A card folder of the same name stops the\n"
         "copy; --merge copies into it instead and skips the files whose copy there is\n"
         "current (the same size, not older than the source), so that running a copy that\n"
         "failed or was stopped again finishes it. With any of these options the copy ends\n"
         "with a line on standard output: copied N, skipped N, failed N (stopped 1 instead\n"
         "of failed N when it was stopped).\n"),
     RunPut},
    {"get", "get [-n | -i] [--merge] CONSOLE_PATH... PC_FOLDER",
     Msg("Copies console files and folders into a PC folder. A console path ending in a\n"
         "backslash (or slash) is a folder, copied with all it holds; an existing PC file of\n"
         "the same name is replaced (-n and -i as for put), an existing PC folder of the same\n"
         "name stops the copy (--merge copies into it, as for put).\n"),
     RunGet},
    {"format", "format",
     Msg("Formats the card after the format question (answered Yes by --yes; No without a\n"
         "terminal), then creates the standard folders GAME, MP3, ZQSYS, ZQMM and ZQETC.\n"),
     RunFormat},
    {"install", "install PACKAGE",
     Msg("Installs a free package (.fpk) or a commercial package (.zpk) as the window's\n"
         "Install does: asks first (answered Yes by --yes), then writes its folders and files.\n"),
     RunInstall},
    {"patch", "patch PATCH BACKUP_FOLDER",
     Msg("Applies a patch file (.zqt) as the window's Patch does: asks first, then every card\n"
         "file it replaces is first copied into the existing PC folder BACKUP_FOLDER under\n"
         "the same relative path.\n"),
     RunPatch},
    {"games", "games",
     Msg("Lists the installed programs as the uninstall dialog does: the ZXE files of\n"
         "zq:\\GAME and the FXE files of zq:\\ZQMM, one per line, sorted.\n"),
     RunGames},
    {"uninstall", "uninstall NAME",
     Msg("Removes an installed program (a name listed by games) and its data folder, after\n"
         "the uninstall question (answered Yes by --yes).\n"),
     RunUninstall},
    {"backup", "backup NAME PC_FOLDER",
     Msg("Copies an installed program (a name listed by games) and its data folder into an\n"
         "existing PC folder.\n"),
     RunBackup},
    {"mp3",
     "mp3 show FILE\n"
     "  mp3 send FILE... [--name N] [--title T] [--artist A] [--album B] [--year Y]\n"
     "           [--genre G] [--comment C]",
     Msg("mp3 show prints the ID3v1 tag of a PC MP3 file as the MP3 basket reads it, and the\n"
         "console name the basket proposes. No console is needed.\n"
         "\n"
         "mp3 send puts the files into the MP3 basket, sets the fields the options give on\n"
         "every file (--name only with one file; --genre takes a number 0-79, an English\n"
         "genre name or none), applies them with the basket's checks and questions, and\n"
         "sends them all to zq:\\MP3 as NAME.mp3: the audio followed by the 128-byte tag.\n"
         "A file whose name is longer than 8 characters gets its first 8 as console name,\n"
         "as the basket's \"copy PC file name\" gives it.\n"),
     RunMp3},
};

}  // namespace

// The static list is built on the first call and kept for the program's life. Spans returned here,
// and pointers from FindCommand, stay valid however often this is called.
std::span<const Command> Commands() {
  // Those of every build, then those of this system's build.
  static const std::vector<Command> commands = [] {
    // The constant array's size is fixed, but the system part is known only through a span, so
    // both are copied into one vector.
    std::vector<Command> all(std::begin(kCommands), std::end(kCommands));
    const std::span<const Command> system = SystemCommands();
    // The system commands come after the built-in ones. FindCommand returns the first match, so a
    // system command with a built-in name would never be found.
    all.insert(all.end(), system.begin(), system.end());
    return all;
  }();
  return commands;
}

// The search is linear and the comparison exact, so case matters: "ls" finds the entry but "LS"
// gives nullptr.
const Command* FindCommand(std::string_view name) {
  const std::span<const Command> commands = Commands();
  const auto found = std::find_if(commands.begin(), commands.end(),
                                  [name](const Command& command) { return command.name == name; });
  // The pointer refers into the static vector of Commands() and needs no freeing.
  return found == commands.end() ? nullptr : &*found;
}

std::string ProgramUsage() {
  // The fixed header is one translatable text. The command lines after it are not translated,
  // since they are synopses.
  std::string text =
      Tr("usage: zq61-cli [--yes] [--quiet] [--verbose] [--wait[=SECONDS]] COMMAND [ARGS]\n"
         "       zq61-cli COMMAND --help\n"
         "\n"
         "Every device operation of the ZQ61 from a terminal.\n"
         "\n"
         "options:\n"
         "  -y, --yes      answer Yes to every question\n"
         "  -q, --quiet    no progress output\n"
         "  -v, --verbose  print the link's diagnostic lines on standard output, and\n"
         "                 each file put or get leaves as it is on standard error\n"
         "  --wait[=SECONDS]  wait until a console is there (at most SECONDS), saying\n"
         "                 so in one line, then run the command\n"
         "  --lang=ko|en   the language of messages and help (default: the system's)\n"
         "  --version      the program's version\n"
         "  -h, --help     this text\n"
         "\n"
         "commands:\n");
  // This walks Commands(), not kCommands, so this system's commands are listed too, after the
  // shared ones.
  for (const Command& command : Commands()) {
    text += "  " + std::string(command.synopsis) + "\n";
  }
  text += "\n";
  // The closing note comes from SystemUsageNote() as a string_view and is translated here, like
  // the header.
  text += Tr(SystemUsageNote());
  return text;
}

// The option prefix matches the header of ProgramUsage, so one command's usage reads like the
// general one. The help text is translated only here.
std::string CommandUsage(const Command& command) {
  // TRANSLATORS: the start of a usage line; "usage:" is translated alike everywhere.
  return std::string(Tr("usage:")) + " zq61-cli [--yes] [--quiet] [--verbose] [--wait[=SECONDS]] " +
         std::string(command.synopsis) + "\n\n" + std::string(Tr(command.help));
}

}  // namespace zq::cli
