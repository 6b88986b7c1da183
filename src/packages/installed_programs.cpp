/*
 * Lists the programs installed on the card: ZXE files in the game folder, then FXE files in the
 * zqmm folder, keeping only names that can stand as a single path component. It also maps a
 * program's name to its file and to its folder of the same base name. A listing failure shows a
 * message and yields nullopt, so a partial list is never returned. InListOrder sorts the names as
 * the card compares them.
 */
#include "packages/installed_programs.h"

#include <algorithm>

#include "link/status.h"
#include "packages/package_paths.h"
#include "platform/card_text.h"
#include "texts/text_mark.h"

namespace zq {
namespace {

constexpr const char* kGameFolder = "zq:\\game\\";
constexpr const char* kFxeFolder = "zq:\\zqmm\\";

// Statuses without a text of their own fall to the unknown-error text.
const char* ListingMessage(Status result) {
  switch (result) {
    case status::kConsoleFailed:
      return Msg("an error occurred in ZQ61 during process");
    case status::kUnformatted:
      return Msg("unformatted SMC");
    case status::kCommError:
      return Msg("communication error occurred");
    case status::kTimedOut:
      return Msg("timed out");
    default:
      return Msg("unknown error occurred");
  }
}

// Takes the text after the last backslash, up to its first dot: "A.B.ZXE" gives "A".
std::string BaseOf(const std::string& name) {
  const auto slash = name.rfind('\\');
  const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  return last.substr(0, last.find('.'));
}

// A listed name is used as one component of a console path and of a PC
// path (backup); anything else must not reach the device operations.
bool IsSingleCardName(const std::string& name) {
  const bool plain = std::none_of(name.begin(), name.end(),
                                  [](char c) { return c == '\\' || c == '/' || c == '\0'; });
  // A name with an empty base, such as ".ZXE", is refused; its folder target would be the program
  // folder itself plus a second separator.
  return plain && !BaseOf(name).empty();
}

bool AppendListed(DeviceOperations& ops, const char* folder, const char* extension,
                  std::vector<std::string>& names) {
  EntryList entries;
  // A failure here shows its message, and the caller then skips any remaining listing.
  const Status result = ops.Link().ListFolder(entries, folder, ListMode::Full);
  if (result != status::kOk) {
    ops.Ui().ShowMessage(ListingMessage(result));
    return false;
  }
  for (const RemoteEntry& entry : entries) {
    // The extension is compared ignoring case, so "snake.zxe" is kept beside "SNAKE.ZXE".
    if (EqualsIgnoringCase(ExtensionOf(entry.name), extension) && IsSingleCardName(entry.name)) {
      names.push_back(entry.name);
    }
  }
  return true;
}

}  // namespace

std::optional<std::vector<std::string>> ListInstalledPrograms(DeviceOperations& ops) {
  std::vector<std::string> names;
  // Short-circuit: if the game folder cannot be listed, the zqmm folder is never listed.
  if (!AppendListed(ops, kGameFolder, "ZXE", names) ||
      !AppendListed(ops, kFxeFolder, "FXE", names)) {
    return std::nullopt;
  }
  return names;
}

std::vector<std::string> InListOrder(std::vector<std::string> names) {
  // The sort is stable, so names equal ignoring case keep their listing order, game folder first.
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return CardNameLessIgnoringCase(a, b);
  });
  return names;
}

// For example, "Snake.ZXE" gives {"zq:\game\Snake.ZXE", "zq:\game\Snake\"}. Any extension other
// than ZXE or FXE, or a name that fails the single-name rule, gives nullopt.
std::optional<ProgramTargets> LocateProgram(const std::string& name) {
  const std::string extension = ExtensionOf(name);
  const char* folder = nullptr;
  if (EqualsIgnoringCase(extension, "ZXE")) {
    folder = kGameFolder;
  } else if (EqualsIgnoringCase(extension, "FXE")) {
    folder = kFxeFolder;
  } else {
    return std::nullopt;
  }
  if (!IsSingleCardName(name)) {
    return std::nullopt;
  }
  return ProgramTargets{folder + name, folder + BaseOf(name) + "\\"};
}

}  // namespace zq
