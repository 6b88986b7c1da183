#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "cli/command_context.h"
#include "cli/exit_status.h"
#include "cli/pc_path.h"
#include "cli/posix/system_commands.h"
#include "cli/stop_signals.h"
#include "mount/fuse_mount.h"
#include "mount/mount_options.h"
#include "platform/device_directory.h"
#include "platform/mount_notice.h"
#include "texts/translate.h"

namespace zq::cli {

namespace {

// A mount started by --background runs in a child of its own; it writes one
// byte to this descriptor once the card is mounted.
constexpr const char* kReadyFdVariable = "ZQ61_MOUNT_READY_FD";

void SignalReady() {
  const char* text = std::getenv(kReadyFdVariable);
  if (text == nullptr) {
    return;
  }
  const int fd = std::atoi(text);
  ::unsetenv(kReadyFdVariable);
  if (fd > 2) {
    [[maybe_unused]] const auto written = ::write(fd, "1", 1);
    ::close(fd);
  }
}

// Starts this program again in the foreground, detached from the terminal's
// session, and returns once it has mounted the card (0) or has ended (1).
int MountInBackground(const std::vector<std::string>& words, std::ostream& err) {
  int ready[2];
  if (::pipe(ready) != 0) {
    err << "zq61-cli mount: " << Tr("cannot start the mount") << '\n';
    return kExitFailed;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ready[0]);
    ::setsid();
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::setenv(kReadyFdVariable, std::to_string(ready[1]).c_str(), 1);
    // The mount speaks the language this run was given, --lang included.
    std::vector<std::string> arguments = {"zq61-cli",
                                          std::string("--lang=") + LanguageCode(CurrentLanguage()),
                                          "mount", "--foreground"};
    for (const std::string& word : words) {
      if (word != "--background") {
        arguments.push_back(word);
      }
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
      argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    ::execv("/proc/self/exe", argv.data());
    ::_exit(kExitFailed);
  }
  ::close(ready[1]);
  char byte = 0;
  ssize_t got = -1;
  do {
    got = ::read(ready[0], &byte, 1);
  } while (got < 0 && errno == EINTR);
  ::close(ready[0]);
  if (got == 1) {
    return kExitSuccess;
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) != 0 ? WEXITSTATUS(status) : kExitFailed;
}

// Whether the kernel lists a mount of ours (file system type "fuse.zq61")
// at `mountPoint` (/proc/self/mountinfo writes a space as \040).
bool IsCardMountPoint(const std::string& mountPoint) {
  std::string wanted = std::filesystem::absolute(mountPoint).lexically_normal().string();
  if (wanted.size() > 1 && wanted.back() == '/') {
    wanted.pop_back();
  }
  std::string escaped;
  for (char c : wanted) {
    escaped += c == ' ' ? std::string("\\040") : std::string(1, c);
  }
  std::ifstream info("/proc/self/mountinfo");
  std::string line;
  while (std::getline(info, line)) {
    std::istringstream fields(line);
    std::string id, parent, device, root, point;
    fields >> id >> parent >> device >> root >> point;
    const std::size_t separator = line.find(" - ");
    if (point == escaped && separator != std::string::npos &&
        line.compare(separator + 3, 10, "fuse.zq61 ") == 0) {
      return true;
    }
  }
  return false;
}

// A mount point left by a mount of ours whose process died ("Transport
// endpoint is not connected"): unmounted, so that it can be mounted again.
bool ClearStaleMount(const std::string& mountPoint, std::ostream& err) {
  struct stat info {};
  if (::stat(mountPoint.c_str(), &info) == 0 || errno != ENOTCONN ||
      !IsCardMountPoint(mountPoint)) {
    return false;
  }
  err << "zq61-cli mount: "
      << Fill(Tr("%s was left by a mount that ended; unmounting it"), {mountPoint}) << '\n';
  if (::umount2(mountPoint.c_str(), MNT_DETACH) == 0) {
    return true;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    const char* argv[] = {"fusermount3", "-u", "-z", mountPoint.c_str(), nullptr};
    ::execvp(argv[0], const_cast<char* const*>(argv));
    ::_exit(127);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

}  // namespace

int RunMount(CommandContext& context, const Command& self, const std::vector<std::string>& words) {
  std::string problem;
  auto options = mount::ParseMountOptions(words, problem);
  if (!options) {
    return context.UsageError(self, problem);
  }
  auto folder = ExistingPcFolder(options->mountPoint);
  if (!folder && ClearStaleMount(options->mountPoint, context.Err())) {
    folder = ExistingPcFolder(options->mountPoint);
  }
  if (!folder) {
    context.Err() << "zq61-cli mount: "
                  << Fill(Tr("not an existing folder: %s"), {options->mountPoint}) << '\n';
    return kExitFailed;
  }
  options->mountPoint = folder->size() > 1 ? folder->substr(0, folder->size() - 1) : *folder;
  if (!options->foreground) {
    return MountInBackground(words, context.Err());
  }
  DeviceOperations* device = context.Device();
  if (device == nullptr) {
    return kExitFailed;
  }
  const auto deviceDir = DefaultDeviceDirectory();
  // Ctrl-C and SIGTERM end the mount through the file-system loop's own
  // handlers, which unmount before the program ends.
  HandStopSignalsToThisThread();
  const int result = mount::ServeMount(device->Link(), *options, context.Err(), [&] {
    WriteMountNotice(deviceDir, options->mountPoint);
    SignalReady();
  });
  RemoveMountNotice(deviceDir);
  return result == 0 ? kExitSuccess : kExitFailed;
}

int RunUmount(CommandContext& context, const Command& self, const std::vector<std::string>& words) {
  if (words.size() != 1) {
    return context.UsageError(self, Tr("one mount point expected"));
  }
  // The mount's process, to wait for: the console is free once it ended.
  const auto notice = ActiveMountNotice(DefaultDeviceDirectory());
  const auto folder = ExistingPcFolder(words[0]);
  const bool ours = notice && folder && notice->mountPoint + "/" == *folder;
  if (ours) {
    // The mount ends itself as on Ctrl-C: it waits for files programs hold
    // open, sends what it can and keeps the rest, then unmounts.
    if (::kill(static_cast<pid_t>(notice->pid), SIGTERM) != 0) {
      return kExitFailed;
    }
    context.Err() << "zq61-cli umount: " << Tr("waiting for the mount to send its files") << '\n';
    for (int i = 0; i < 1200 && ::kill(static_cast<pid_t>(notice->pid), 0) == 0; ++i) {
      ::usleep(50000);
    }
    return ::kill(static_cast<pid_t>(notice->pid), 0) == 0 ? kExitFailed : kExitSuccess;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    const char* argv[] = {"fusermount3", "-u", words[0].c_str(), nullptr};
    ::execvp(argv[0], const_cast<char* const*>(argv));
    ::_exit(127);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) {
    return kExitFailed;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
    context.Err() << "zq61-cli umount: " << Tr("fusermount3 was not found (Debian package fuse3)")
                  << '\n';
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return kExitFailed;
  }
  return kExitSuccess;
}

}  // namespace zq::cli
