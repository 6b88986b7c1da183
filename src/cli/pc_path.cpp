/*
 * Makes PC paths from the command line absolute and normal, and checks what exists there. The
 * result text ends in '/' exactly when it names a folder.
 */
#include "cli/pc_path.h"

#include <filesystem>
#include <system_error>

#include "platform/utf8_path.h"

namespace zq::cli {

namespace {

// Absolute and normal, without a trailing separator unless it is a root
// ("/", "C:/").
std::string Normal(const std::string& argument) {
  std::error_code error;
  std::filesystem::path path =
      std::filesystem::absolute(PathFromUtf8(argument), error).lexically_normal();
  // lexically_normal keeps a trailing separator ("/a/b/" has an empty filename), and this loop
  // removes it: "/a/b/" becomes "/a/b". A root such as "/" has no relative path and is kept.
  while (path.has_relative_path() && !path.has_filename()) {
    path = path.parent_path();
  }
  return PcPathText(path);
}

}  // namespace

std::optional<std::string> ExistingPcItem(const std::string& argument) {
  // An empty argument is refused before it can be made absolute.
  if (argument.empty()) {
    return std::nullopt;
  }
  const std::string path = Normal(argument);
  std::error_code error;
  const auto status = std::filesystem::status(PathFromUtf8(path), error);
  // A path that cannot be examined counts as not existing.
  if (error || !std::filesystem::exists(status)) {
    return std::nullopt;
  }
  if (std::filesystem::is_directory(status)) {
    // A folder gets its '/'. A root already ends in one and is returned unchanged.
    return path.back() == '/' ? path : path + '/';
  }
  return path;
}

std::optional<std::string> ExistingPcFolder(const std::string& argument) {
  auto path = ExistingPcItem(argument);
  // An existing file is refused here because it lacks the trailing '/'.
  if (!path || path->back() != '/') {
    return std::nullopt;
  }
  return path;
}

std::string PcPathText(const std::filesystem::path& path) {
  return zq::PcPathText(path);
}

}  // namespace zq::cli
