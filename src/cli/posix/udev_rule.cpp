/*
 * Builds a udev rule that tags one USB ID with uaccess, and installs or removes it. As root it
 * writes the rule file, then reloads udev and replays the USB "add" events so a device already
 * plugged in picks up the change. Without root, or when writing fails, it prints the rule and the
 * commands root should run instead.
 */
#include "cli/posix/udev_rule.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <ostream>

namespace zq::cli {
namespace {

constexpr const char* kReload = "udevadm control --reload";
constexpr const char* kReplay = "udevadm trigger --subsystem-match=usb --action=add";

bool IsRoot() {
  return ::geteuid() == 0;
}

bool UdevRuns() {
  std::error_code ec;
  // The control socket's existence shows whether udev runs. An error during the check counts as
  // "not running".
  return std::filesystem::exists("/run/udev/control", ec);
}

bool Run(const char* command) {
  const int status = std::system(command);
  // Success means the shell ran and the command exited normally with status 0. A failed start, a
  // signal or a nonzero status all count as failure.
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Reloads udev's rules when udev runs here; says what it did.
void Reload(std::ostream& out) {
  if (!UdevRuns()) {
    out << "udev does not run here: nothing to reload\n";
  } else if (Run(kReload) && Run(kReplay)) {
    out << "udev's rules reloaded; the device is given to the person at the seat\n";
  } else {
    out << "could not reload udev's rules: run `" << kReload << "` and `" << kReplay << "`\n";
  }
}

}  // namespace

std::string UdevRuleLine(UsbId id) {
  const std::string hex = FormatUsbId(id);
  // FormatUsbId gives "vvvv:pppp". The first four characters are the vendor, and the text from
  // index 5 is the product, which skips the colon.
  return "SUBSYSTEM==\"usb\", ENV{DEVTYPE}==\"usb_device\", ATTR{idVendor}==\"" + hex.substr(0, 4) +
         "\", ATTR{idProduct}==\"" + hex.substr(5) + "\", TAG+=\"uaccess\"";
}

std::filesystem::path UdevRuleFile(UsbId id) {
  const char* dir = std::getenv("ZQ61_UDEV_RULES_DIR");
  std::string name = FormatUsbId(id);
  // Replacing the colon at index 4 with '-' gives a file name of the form 70-zq61-vvvv-pppp.rules.
  name[4] = '-';
  // An unset or empty variable falls back to /etc/udev/rules.d.
  return std::filesystem::path(dir != nullptr && *dir != '\0' ? dir : "/etc/udev/rules.d") /
         ("70-zq61-" + name + ".rules");
}

void InstallUdevRule(UsbId id, std::ostream& out) {
  const std::filesystem::path file = UdevRuleFile(id);
  if (IsRoot()) {
    // Truncating replaces any earlier rule for the same ID rather than appending to it.
    std::ofstream rule(file, std::ios::trunc);
    rule << "# A console adopted with `zq61-cli usb --adopt " << FormatUsbId(id) << "`.\n"
         << UdevRuleLine(id) << "\n";
    rule.close();
    // Checking after close also catches a failed flush. On failure it falls through to the printed
    // instructions.
    if (rule) {
      out << "installed " << file.string() << "\n";
      Reload(out);
      return;
    }
    out << "could not write " << file.string() << "\n";
  }
  out << "To open it without root, install this udev rule (as root):\n"
      << "  echo '" << UdevRuleLine(id) << "' | sudo tee " << file.string() << "\n"
      << "  sudo " << kReload << " && sudo " << kReplay << "\n";
}

void RemoveUdevRule(UsbId id, std::ostream& out) {
  const std::filesystem::path file = UdevRuleFile(id);
  std::error_code ec;
  // When no rule file exists, nothing is printed. An error while checking is treated the same as a
  // missing file.
  if (!std::filesystem::exists(file, ec)) {
    return;
  }
  // When not root, or when removal fails, it prints the commands for root instead.
  if (IsRoot() && std::filesystem::remove(file, ec)) {
    out << "removed " << file.string() << "\n";
    Reload(out);
    return;
  }
  out << "To remove its udev rule (as root):\n"
      << "  sudo rm " << file.string() << "\n"
      << "  sudo " << kReload << "\n";
}

}  // namespace zq::cli
