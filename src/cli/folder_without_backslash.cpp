/*
 * Finds out from the card whether a console path typed without a trailing backslash names an
 * existing folder.
 */
#include "cli/folder_without_backslash.h"

#include "cli/console_path.h"
#include "link/link_session.h"
#include "operations/path_rules.h"

namespace zq::cli {

std::optional<std::string> FolderNamedWithoutBackslash(LinkSession& link, const std::string& path) {
  if (IsConsoleFolderPath(path)) {
    return std::nullopt;
  }
  bool found = false;
  // The card is asked about the path's last component inside its parent. Any link failure counts
  // as "not a folder".
  const Status asked = link.EntryExists(ParentWithSeparator(path, kConsoleSeparator),
                                        LastComponent(path, kConsoleSeparator), true, found);
  if (asked != status::kOk || !found) {
    return std::nullopt;
  }
  // "zq:\GAME\SAVES" becomes "zq:\GAME\SAVES\".
  return path + "\\";
}

}  // namespace zq::cli
