// The page of zq61-cli: its usage text and its command table.
#include <algorithm>
#include <string_view>

#include "cli/command_table.h"
#include "manpages/pages.h"
#include "texts/translate.h"

namespace zq::man {
namespace {

// A command's synopsis, one line for each form: a line that does not start
// with the command's name goes on with the line before.
std::string CommandTerms(const cli::Command& command) {
  // Example: with the name "copy", the synopsis "copy SRC DST\n    [--force]\ncopy --all DST"
  // gives "copy SRC DST [--force]\ncopy --all DST". The indented line goes on with its form, and
  // the line starting with the name begins a new form.
  std::string terms;
  std::string_view rest = command.synopsis;
  while (!rest.empty()) {
    const std::size_t newline = rest.find('\n');
    std::string_view line = rest.substr(0, newline);
    // When no newline is left, this line is the last one and the loop ends after it.
    rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    // On an all-blank line find_first_not_of returns npos. min clamps it to the size, so the whole
    // line is removed and the line is skipped as empty.
    line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
    if (line.empty()) {
      continue;
    }
    // Only a prefix is compared. substr clamps when the line is shorter than the name, so the test
    // is then false.
    const bool newForm = line.substr(0, command.name.size()) == command.name;
    if (!terms.empty()) {
      terms += newForm ? '\n' : ' ';
    }
    terms += line;
  }
  return terms;
}

}  // namespace

ManPage CliPage(const Release& release) {
  // The synopsis, the description paragraphs and the options come from the CLI's own usage text,
  // so the page follows its help.
  const HelpText usage = ParseHelpText(cli::ProgramUsage());
  ManPage page = PageHeader(
      "zq61-cli", Tr("the device operations of the ZQ61 console from a terminal"), release);
  page.synopsis = usage.synopsis;

  ManSection description{Msg("description"), false, usage.paragraphs, {}};
  description.paragraphs.push_back(
      Tr("It calls the very operations the zq61 window calls, with the same checks in the same "
         "order and the same messages. Messages go to standard error, one for each failure. A "
         "question is asked on the terminal; --yes answers it Yes, and it is answered No when "
         "standard input is not a terminal. Progress is one line redrawn on a terminal, and one "
         "line for each file moved otherwise."));
  page.sections.push_back(std::move(description));

  // TRANSLATORS: the heading of the options, in the help and on the manual page.
  ManSection options{Msg("options"), false, {}, {}};
  // The heading must equal the translated "options" exactly. Without such a list the section has
  // no items, but it still gets the paragraph below.
  if (const HelpList* list = usage.List(Tr("options"))) {
    options.items = list->items;
  }
  options.paragraphs.push_back(
      Tr("The options may stand before or after the command's name; -- ends them, for a PC file "
         "whose name begins with '-'."));
  page.sections.push_back(std::move(options));

  ManSection commands{Msg("commands"), false, {}, {}};
  // One item is made per command, in the table's order. Its term is the joined synopsis and its
  // text is the translated help.
  for (const cli::Command& command : cli::Commands()) {
    commands.items.push_back({CommandTerms(command), std::string(Tr(command.help))});
  }
  page.sections.push_back(std::move(commands));

  // HostEnvironment supplies the transport, USB ID and device directory variables. The two
  // variables that only the CLI reads are added after them.
  ManSection environment = HostEnvironment();
  environment.items.push_back(
      {"ZQ61_UDEV_RULES_DIR",
       Tr("Where usb --adopt puts a udev rule, instead of /etc/udev/rules.d.")});
  environment.items.push_back(
      {"XDG_CACHE_HOME",
       Tr("The mount keeps the files it fetched and those being written in zq61/mount-PID below "
          "it (else below ~/.cache), removed when the mount ends.")});
  page.sections.push_back(std::move(environment));
  page.seeAlso = {"zq61", "zq61-emu", "fusermount3"};
  return page;
}

}  // namespace zq::man
