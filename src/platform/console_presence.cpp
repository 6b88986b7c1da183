/*
 * Decides whether a console can be seen through the driver, the device directory or both, as the
 * transport choice says.
 */
#include "platform/console_presence.h"

#include "platform/device_directory.h"
#include "platform/directory_transport.h"

namespace zq {

ConsolePresence ConsolePresence::FromEnvironment() {
  return ConsolePresence(TransportChoiceFromEnvironment(), DefaultDeviceDirectory());
}

std::filesystem::path ConsolePresence::Directory() const {
  // With USB only, no directory is searched, so this returns empty.
  return choice_ == TransportChoice::kUsb ? std::filesystem::path() : directory_;
}

bool ConsolePresence::Present() const {
  if (SearchesUsb() && DriverConsolePresent()) {
    return true;
  }
  // Reached when the driver check is skipped or finds nothing.
  return choice_ != TransportChoice::kUsb && DirectoryConsolePresent(directory_);
}

bool DirectoryConsolePresent(const std::filesystem::path& directory) {
  DirectorySearch search(directory);
  // The sink discards every line, so the probe prints nothing.
  const DiagnosticLines silent([](const std::string&) {});
  return search.FindDevice(silent) != nullptr;
}

}  // namespace zq
