#pragma once

#include <optional>
#include <string>

namespace zq {
class LinkSession;
}

namespace zq::cli {

// A console path typed without its trailing backslash ("zq:\GAME\SAVES")
// that names a folder on the card: that folder's path with its backslash;
// nullopt when the path ends in a backslash already, names no folder, or the
// card cannot be asked (the command then goes on with the path as typed).
std::optional<std::string> FolderNamedWithoutBackslash(LinkSession& link, const std::string& path);

}  // namespace zq::cli
