/*
 * Maps a typed program name onto the card's own spelling. It matches case-insensitively after
 * converting the name to CP949.
 */
#include "cli/installed_program_name.h"

#include "packages/installed_programs.h"
#include "packages/package_paths.h"
#include "platform/codepage.h"
#include "texts/translate.h"

namespace zq::cli {

std::optional<std::string> FindInstalledProgram(DeviceOperations& device, const std::string& given,
                                                const std::string& commandName) {
  const auto names = ListInstalledPrograms(device);
  // When the listing fails, nothing is shown here and the caller only exits.
  if (!names) {
    return std::nullopt;
  }
  const auto wanted = Utf8ToCp949(given);
  // A name that cannot be converted to CP949 matches nothing and gets the same message.
  if (wanted) {
    for (const std::string& name : *names) {
      if (EqualsIgnoringCase(name, *wanted)) {
        return name;
      }
    }
  }
  device.Ui().ShowMessage(
      "zq61-cli " + commandName + ": " +
      Fill(Tr("no installed program is named %s (see zq61-cli games)"), {given}));
  return std::nullopt;
}

}  // namespace zq::cli
