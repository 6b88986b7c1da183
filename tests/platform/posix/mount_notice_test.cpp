/*
 * Tests ActiveMountNotice, which reads the notice file at MountNoticePath in a device folder: a
 * process id on the first line and a mount point on the next. A notice is reported only when that
 * id names another process that is still running, and then it carries the mount point.
 */
#include "platform/mount_notice.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace zq {
namespace {

// A child that has ended; collected at once or left a zombie.
pid_t EndedChild(bool collect) {
  // The child exits at once. With WNOWAIT, waitid sees the exit but leaves the child as a zombie,
  // while collecting it reaps the child, so its id no longer names a process.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::_exit(0);
  }
  siginfo_t info{};
  ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | (collect ? 0 : WNOWAIT));
  return pid;
}

TEST(MountNotice, OnlyAnotherProcessThatStillRunsHoldsTheConsole) {
  const pid_t zombie = EndedChild(false);
  const pid_t gone = EndedChild(true);
  struct Case {
    const char* what;
    std::string text;  // the notice's content; empty: no notice at all
    bool active;
  } cases[] = {
      {"no notice", "", false},
      {"a running mount", std::to_string(::getppid()) + "\n/mnt/zq\n", true},
      {"this process's own", std::to_string(::getpid()) + "\n/mnt/zq\n", false},
      {"a killed mount not yet collected", std::to_string(zombie) + "\n/mnt/zq\n", false},
      {"a process that is gone", std::to_string(gone) + "\n/mnt/zq\n", false},
      {"no number", "mounted\n/mnt/zq\n", false},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh folder, so no notice is left over from the one before.
    test::TempDir devices;
    if (!c.text.empty()) {
      std::ofstream(MountNoticePath(devices.Path())) << c.text;
    }
    const auto notice = ActiveMountNotice(devices.Path());
    EXPECT_EQ(notice.has_value(), c.active) << c.what;
    // When no notice is reported, the mount-point check compares the constant with itself.
    EXPECT_EQ(notice ? notice->mountPoint : "/mnt/zq", "/mnt/zq") << c.what;
  }
  ::waitpid(zombie, nullptr, 0);
}

}  // namespace
}  // namespace zq
