#pragma once

#include <filesystem>

namespace zq {

// The person's home folder: $HOME on Linux, %USERPROFILE% on Windows; the
// file system's root ("/", the system drive's root) when it is not known.
std::filesystem::path HomeFolder();

// The folder where the programs keep what a person set up for them between
// runs: $XDG_CONFIG_HOME/ZQ61 Program (else ~/.config/ZQ61 Program, else
// /tmp/ZQ61 Program) on Linux, %APPDATA%\ZQ61 Program on Windows.
std::filesystem::path SettingsFolder();

// The folder of the running program's executable; empty when it cannot be
// found out.
std::filesystem::path ExecutableFolder();

}  // namespace zq
