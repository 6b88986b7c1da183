/*
 * Implements the `usb` command. RunUsb passes the words to RunUsbWords with two callbacks: one
 * lists the console IDs and the devices that could be a console, and the other adopts or forgets
 * one ID. Adopting or forgetting first changes the stored IDs, and only after that succeeds does
 * it install or remove the udev rule. So a failed store never touches udev.
 */
#include <ostream>

#include "cli/command_context.h"
#include "cli/exit_status.h"
#include "cli/posix/system_commands.h"
#include "cli/posix/udev_rule.h"
#include "cli/posix/usb_report.h"
#include "cli/usb_arguments.h"
#include "platform/usb/adopted_usb_ids.h"
#include "platform/usb/usb_listing.h"

namespace zq::cli {
namespace {

int List(CommandContext& context) {
  std::vector<std::string> rejected;
  const std::vector<UsbId> ids = ConsoleUsbIds(&rejected);
  std::ostream& out = context.Out();
  for (const std::string& entry : rejected) {
    // An entry that does not parse is reported and left out, but the listing still goes on with
    // the IDs that did parse.
    out << "ZQ61_USB_IDS: \"" << entry << "\" is not vvvv:pppp and was left out\n";
  }
  std::string idList;
  for (const UsbId id : ids) {
    // The IDs are joined with ", ", so the first ID gets no separator and an empty list prints
    // nothing after the label.
    idList += (idList.empty() ? "" : ", ") + FormatUsbId(id);
  }
  out << "console IDs: " << idList << "\n";
  std::string error;
  const auto candidates = ListUsbCandidates(ids, error);
  // A non-empty error means the listing itself failed, so no table is printed and the command
  // fails.
  if (!error.empty()) {
    out << error << "\n";
    return kExitFailed;
  }
  out << UsbCandidateTable(candidates);
  return kExitSuccess;
}

// --adopt and --forget: the ID in the adopted IDs' file, and its udev rule.
int Adopt(CommandContext& context, UsbId id, bool adopt) {
  std::ostream& out = context.Out();
  const std::string hex = FormatUsbId(id);
  std::string error;
  // The failure reason goes to the user interface rather than to standard output, and the udev
  // rule is left as it is.
  if (!(adopt ? AdoptUsbId(id, error) : ForgetUsbId(id, error))) {
    context.Ui().ShowMessage(error);
    return kExitFailed;
  }
  if (adopt) {
    out << hex << " is a console ID from now on (kept in " << AdoptedUsbIdsFile().string() << ")\n";
    InstallUdevRule(id, out);
  } else {
    out << hex << " is no longer a console ID\n";
    RemoveUdevRule(id, out);
  }
  return kExitSuccess;
}

}  // namespace

int RunUsb(CommandContext& context, const Command& self, const std::vector<std::string>& words) {
  return RunUsbWords(
      context, self, words, [&context] { return List(context); },
      [&context](UsbId id, bool adopt) { return Adopt(context, id, adopt); });
}

}  // namespace zq::cli
