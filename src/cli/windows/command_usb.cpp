/*
 * Runs the Windows usb command: with no words it prints the console IDs and the report of matching
 * devices, and with --adopt or --forget it changes the adopted IDs and confirms the change on
 * standard output.
 */
#include <ostream>

#include "cli/command_context.h"
#include "cli/exit_status.h"
#include "cli/usb_arguments.h"
#include "cli/windows/system_commands.h"
#include "cli/windows/usb_report.h"
#include "platform/usb/adopted_usb_ids.h"
#include "platform/utf8_path.h"
#include "platform/windows/usb_device_list.h"

namespace zq::cli {
namespace {

int List(CommandContext& context) {
  std::vector<std::string> rejected;
  // Entries of ZQ61_USB_IDS that do not parse are collected in rejected and named on standard
  // output before the table, not on the error stream.
  const std::vector<UsbId> ids = ConsoleUsbIds(&rejected);
  std::ostream& out = context.Out();
  for (const std::string& entry : rejected) {
    out << "ZQ61_USB_IDS: \"" << entry << "\" is not vvvv:pppp and was left out\n";
  }
  std::string idList;
  for (const UsbId id : ids) {
    // The separator goes only between IDs, so an empty list prints nothing after "console IDs: ".
    idList += (idList.empty() ? "" : ", ") + FormatUsbId(id);
  }
  out << "console IDs: " << idList << "\n" << WindowsUsbReport(ListWindowsUsbDevices(), ids);
  return kExitSuccess;
}

}  // namespace

int RunUsb(CommandContext& context, const Command& self, const std::vector<std::string>& words) {
  return RunUsbWords(
      context, self, words, [&context] { return List(context); },
      [&context](UsbId id, bool adopt) {
        std::string error;
        // A failed adopt or forget shows the error text through the user interface and ends with
        // kExitFailed; nothing is written to standard output then.
        if (!(adopt ? AdoptUsbId(id, error) : ForgetUsbId(id, error))) {
          context.Ui().ShowMessage(error);
          return kExitFailed;
        }
        context.Out() << FormatUsbId(id)
                      << (adopt ? " is a console ID from now on (kept in " +
                                      Utf8OfPath(AdoptedUsbIdsFile()) + ")\n"
                                : std::string(" is no longer a console ID\n"));
        return kExitSuccess;
      });
}

}  // namespace zq::cli
