/*
 * Lists the sub-folders of the device directory, sorted by path.
 */
#include "platform/interface_folders.h"

#include <algorithm>
#include <system_error>

namespace zq {

std::vector<std::filesystem::path> InterfaceFolders(const std::filesystem::path& directory) {
  std::vector<std::filesystem::path> interfaces;
  std::error_code ec;
  // Any error ends the listing early but keeps the folders already found.
  for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->is_directory(ec)) {
      interfaces.push_back(it->path());
    }
  }
  std::sort(interfaces.begin(), interfaces.end());
  return interfaces;
}

}  // namespace zq
