#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

#include "cli/cli_process.h"
#include "support/temp_dir.h"

namespace zq::test {

// What a shell command left: its exit status and its output (both streams).
struct ShellRun {
  int exitStatus = -1;
  std::string output;
};

// A temporary card served by the built zq61-emu and mounted by the built
// `zq61-cli mount` in the foreground (its standard error kept in a file),
// with a PC folder beside it. Skipped where the machine has no /dev/fuse.
class MountedCard : public ::testing::Test {
 protected:
  MountedCard();
  ~MountedCard() override;
  void SetUp() override;

  // Runs `command` with bash in the test's folder.
  ShellRun Sh(const std::string& command) const;

  void StartConsole();
  void StopConsole() { console_.reset(); }
  // Mounts; fails the test when the mount does not appear in time.
  void Mount();
  void Unmount();
  // Ctrl-C (or `signal`) to the mount; true when it ended by itself, with
  // status 0, within `seconds`.
  bool Interrupt(int signal = 2, int seconds = 10);
  // The process of the mount started by Mount.
  pid_t MountPid() const { return mount_; }
  std::string MountLog() const;

  std::filesystem::path Root() const { return root_.Path(); }
  std::filesystem::path Card() const { return root_ / "card"; }
  std::filesystem::path Pc() const { return root_ / "pc"; }
  std::filesystem::path Mnt() const { return root_ / "mnt"; }
  std::filesystem::path Devices() const { return root_ / "dev"; }
  // $XDG_DATA_HOME of the mount: what it could not send is kept below it.
  std::filesystem::path Data() const { return root_ / "data"; }

 private:
  TempDir root_{"zq-mount-test"};
  std::unique_ptr<EmulatorProcess> console_;
  pid_t mount_ = -1;
};

// Whether a file system is mounted at `path` (/proc/self/mountinfo).
bool IsMountPoint(const std::filesystem::path& path);

}  // namespace zq::test
