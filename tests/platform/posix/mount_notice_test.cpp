#include "platform/mount_notice.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace zq {
namespace {

// A child that has ended and not been collected: a zombie until waited for.
class Zombie {
 public:
  Zombie() : pid_(::fork()) {
    if (pid_ == 0) {
      ::_exit(0);
    }
    siginfo_t info{};
    ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT);
  }
  ~Zombie() { ::waitpid(pid_, nullptr, 0); }
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_;
};

// A child that runs until the test ends.
class Sleeper {
 public:
  Sleeper() : pid_(::fork()) {
    if (pid_ == 0) {
      ::pause();
      ::_exit(0);
    }
  }
  ~Sleeper() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_;
};

TEST(MountNotice, OnlyAnotherProcessThatStillRunsHoldsTheConsole) {
  const Zombie zombie;
  const Sleeper sleeper;
  pid_t ended = ::fork();
  if (ended == 0) {
    ::_exit(0);
  }
  ::waitpid(ended, nullptr, 0);
  struct Case {
    const char* what;
    std::string text;  // the notice's content; empty: no notice at all
    bool active;
  } cases[] = {
      {"no notice", "", false},
      {"a running mount", std::to_string(sleeper.Pid()) + "\n/mnt/zq\n", true},
      {"this process's own", std::to_string(::getpid()) + "\n/mnt/zq\n", false},
      {"a killed mount not yet collected", std::to_string(zombie.Pid()) + "\n/mnt/zq\n", false},
      {"a process that is gone", std::to_string(ended) + "\n/mnt/zq\n", false},
      {"no number", "mounted\n/mnt/zq\n", false},
      {"a number below one", "0\n/mnt/zq\n", false},
  };
  for (const Case& c : cases) {
    test::TempDir devices;
    if (!c.text.empty()) {
      std::ofstream(MountNoticePath(devices.Path())) << c.text;
    }
    const auto notice = ActiveMountNotice(devices.Path());
    EXPECT_EQ(notice.has_value(), c.active) << c.what;
    if (notice) {
      EXPECT_EQ(notice->mountPoint, "/mnt/zq") << c.what;
    }
  }
}

TEST(MountNotice, WrittenReadAndRemovedOnlyByItsOwnProcess) {
  test::TempDir devices;
  const auto folder = devices.Path() / "dev";
  ASSERT_TRUE(WriteMountNotice(folder, "/mnt/zq"));
  EXPECT_FALSE(ActiveMountNotice(folder).has_value());  // this process's own
  const Sleeper other;
  std::ofstream(MountNoticePath(folder)) << other.Pid() << "\n/mnt/other\n";
  RemoveMountNotice(folder);  // not this process's: stays
  ASSERT_TRUE(ActiveMountNotice(folder).has_value());
  EXPECT_EQ(ActiveMountNotice(folder)->mountPoint, "/mnt/other");
}

}  // namespace
}  // namespace zq
