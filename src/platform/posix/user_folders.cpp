/*
 * Resolves the user's home, settings and executable folders from environment variables and /proc,
 * treating empty variables as unset.
 */
#include "platform/user_folders.h"

#include <cstdlib>
#include <system_error>

#include "platform/utf8_path.h"

namespace zq {

namespace {

const char* Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

std::filesystem::path HomeFolder() {
  const char* home = Variable("HOME");
  return PathFromUtf8(home != nullptr ? home : "/");
}

std::filesystem::path SettingsFolder() {
  std::filesystem::path config;
  if (const char* xdg = Variable("XDG_CONFIG_HOME")) {
    config = PathFromUtf8(xdg);
  } else if (const char* home = Variable("HOME")) {
    config = PathFromUtf8(home) / ".config";
  } else {
    // With neither XDG_CONFIG_HOME nor HOME set, settings go to "/tmp/ZQ61 Program".
    config = "/tmp";
  }
  return config / "ZQ61 Program";
}

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  // Needs a mounted /proc; on any failure the result is an empty path.
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : executable.parent_path();
}

}  // namespace zq
