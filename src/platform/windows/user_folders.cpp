/*
 * Finds the user's home, settings and executable folders on Windows from environment variables and
 * the running module's file name. Each has a fallback: a missing USERPROFILE gives the system
 * drive's root, and a missing APPDATA gives the home's AppData\Roaming. A failed lookup of the
 * executable gives an empty path.
 */
#include "platform/user_folders.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

#include "platform/utf8_path.h"
#include "platform/windows/wide_text.h"

namespace zq {

namespace {

// The root of the drive Windows runs from, "C:\" where it cannot be read.
std::filesystem::path SystemDriveRoot() {
  const std::string drive = EnvironmentUtf8(L"SystemDrive");
  // Example: SystemDrive "D:" gives "D:\"; an unset variable gives "C:\".
  return PathFromUtf8((drive.empty() ? std::string("C:") : drive) + "\\");
}

}  // namespace

std::filesystem::path HomeFolder() {
  const std::string profile = EnvironmentUtf8(L"USERPROFILE");
  return profile.empty() ? SystemDriveRoot() : PathFromUtf8(profile);
}

std::filesystem::path SettingsFolder() {
  std::string appData = EnvironmentUtf8(L"APPDATA");
  if (appData.empty()) {
    return HomeFolder() / "AppData" / "Roaming" / "ZQ61 Program";
  }
  return PathFromUtf8(appData) / "ZQ61 Program";
}

std::filesystem::path ExecutableFolder() {
  std::wstring name(MAX_PATH, L'\0');
  // GetModuleFileNameW returns the full buffer size when it truncates. The buffer therefore
  // doubles from MAX_PATH until the length fits, giving up at 32768 characters.
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) {
      return {};
    }
    if (length < name.size()) {
      name.resize(length);
      break;
    }
    if (name.size() >= 32768) {
      return {};
    }
    name.resize(name.size() * 2);
  }
  return std::filesystem::path(name).parent_path();
}

}  // namespace zq
