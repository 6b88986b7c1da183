/*
 * Gives each mount test its own temporary folder, with an emulator serving the card and a forked
 * `zq61-cli mount --foreground` on mnt. The constructor sets environment variables that every
 * child inherits, so that child talks only to this test's device folder and keeps its cache and
 * kept files under the test's folder. `mount_` holds the mount's pid while it runs and is set to
 * -1 once `Mount`, `Unmount` or `Interrupt` has reaped it. The destructor unmounts before dropping
 * the console, so the mount ends while the console is still running.
 */
#include "mount/mounted_card.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace zq::test {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The fifth field of a mountinfo line is the mount point, and it is compared as an exact string.
bool IsMountPoint(const fs::path& path) {
  std::ifstream info("/proc/self/mountinfo");
  std::string line;
  while (std::getline(info, line)) {
    std::istringstream fields(line);
    std::string id, parent, device, root, point;
    fields >> id >> parent >> device >> root >> point;
    if (point == path.string()) {
      return true;
    }
  }
  return false;
}

MountedCard::MountedCard() {
  for (const char* folder : {"card", "pc", "mnt", "dev", "cache", "data"}) {
    fs::create_directories(root_ / folder);
  }
  // Inherited by every program the test starts: the console of this test
  // only, and the cache under the test's folder.
  ::setenv("ZQ61_DEVICE_DIR", Devices().c_str(), 1);
  ::setenv("ZQ61_TRANSPORT", "dir", 1);
  ::setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
  ::setenv("XDG_DATA_HOME", Data().c_str(), 1);
}

MountedCard::~MountedCard() {
  Unmount();
  console_.reset();
}

void MountedCard::SetUp() {
  // A machine without FUSE skips the test rather than failing it.
  if (::access("/dev/fuse", R_OK | W_OK) != 0) {
    GTEST_SKIP() << "no usable /dev/fuse: the mount tests need FUSE";
  }
  StartConsole();
  Mount();
}

void MountedCard::StartConsole() {
  console_ = std::make_unique<EmulatorProcess>(Card(), Devices());
  ASSERT_TRUE(console_->Ready());
}

void MountedCard::Mount() {
  mount_ = ::fork();
  if (mount_ == 0) {
    // The log is opened for append, so successive mounts in one test add to the same mount.log.
    // _exit(127) ends the child if execl fails.
    const int log = ::open((root_ / "mount.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ::dup2(log, STDOUT_FILENO);
    ::dup2(log, STDERR_FILENO);
    ::execl(ZQ61_CLI_PATH, ZQ61_CLI_PATH, "mount", "--foreground", Mnt().c_str(), nullptr);
    ::_exit(127);
  }
  // Up once the mount point answers: a mount point left "not connected"
  // is one until the new mount has cleared it and mounted again.
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  struct stat info {};
  // stat fails on a mount point left "not connected", so both checks must pass. Polls every 20 ms
  // for up to 20 s, and stops early if the child has already exited.
  while ((!IsMountPoint(Mnt()) || ::stat(Mnt().c_str(), &info) != 0) && Clock::now() < deadline) {
    int status = 0;
    if (::waitpid(mount_, &status, WNOHANG) == mount_) {
      mount_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(IsMountPoint(Mnt())) << MountLog();
}

void MountedCard::Unmount() {
  if (IsMountPoint(Mnt())) {
    // If the plain unmount fails, a lazy unmount detaches the point anyway.
    Sh("fusermount3 -u " + Mnt().string() + " || fusermount3 -uz " + Mnt().string());
  }
  if (mount_ > 0) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    int status = 0;
    // The child gets 10 s to end by itself after the unmount; after that it is killed and reaped
    // with a blocking wait.
    while (::waitpid(mount_, &status, WNOHANG) == 0 && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (Clock::now() >= deadline) {
      ::kill(mount_, SIGKILL);
      ::waitpid(mount_, &status, 0);
    }
    mount_ = -1;
  }
}

bool MountedCard::Interrupt(int signal, int seconds) {
  ::kill(mount_, signal);
  const auto deadline = Clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  // On timeout it returns false and leaves mount_ set, so a later Unmount can still reap or kill
  // the process.
  while (::waitpid(mount_, &status, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  mount_ = -1;
  // An end by a signal, or a nonzero status, gives false.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string MountedCard::MountLog() const {
  std::ifstream in(root_ / "mount.log");
  // Reads the whole log; a missing file gives an empty string.
  return {std::istreambuf_iterator<char>(in), {}};
}

ShellRun MountedCard::Sh(const std::string& command) const {
  // The subshell makes 2>&1 cover every part of a compound command, and the cd makes relative
  // paths like mnt/ and card/ resolve in the test's folder.
  const std::string line = "cd '" + root_.Path().string() + "' && (" + command + ") 2>&1";
  ShellRun run;
  FILE* pipe = ::popen(line.c_str(), "r");
  if (pipe == nullptr) {
    // If popen fails, the run keeps exitStatus -1 and empty output.
    return run;
  }
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
    run.output.append(buffer.data(), n);
  }
  const int status = ::pclose(pipe);
  // A command ended by a signal reports -1.
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace zq::test
