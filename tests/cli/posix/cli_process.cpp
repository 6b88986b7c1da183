/*
 * Starts the CLI or the emulator under test as a child process on POSIX and collects what it does.
 * RunProgram forks, and the child applies the ChildSetup's environment, resource limits and output
 * redirection before it execs. The parent feeds stdin once, then reads stdout and stderr through
 * poll until both close or the time limit passes. Along the way it may send one signal partway
 * through, and at the end it reaps the exit status. RunCli only adds the device folder to the
 * environment. EmulatorProcess forks the emulator with its streams on /dev/null, waits for its
 * endpoint files, and terminates and reaps it on destruction.
 */
#include "cli/cli_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace zq::test {

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the child to end until `deadline`; kills it after that. The
// exit status, or -1 when it had to be killed or died of a signal.
int Reap(pid_t pid, Clock::time_point deadline) {
  int status = 0;
  while (true) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      // Death by a signal gives -1. An exit status such as 130 can therefore only come from the
      // child calling exit itself.
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A failing waitpid ends the wait with -1 at once instead of spinning until the deadline.
    if (done < 0) {
      return -1;
    }
    // Past the deadline the child is killed and then reaped, so no zombie is left. The result is
    // -1 whatever the child would have returned.
    if (Clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// argv[0] is the program path, and the strings are borrowed from the callers' vectors. If execv
// fails, the child ends with 127 through _exit, which skips the atexit handlers and stream flushes
// copied from the parent.
[[noreturn]] void Exec(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

// Ready means some subfolder of deviceDir holds both PIPE00 and PIPE02. A missing deviceDir sets
// error and leaves the iteration empty, giving false.
bool EndpointsPresent(const std::filesystem::path& deviceDir) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(deviceDir, error)) {
    if (std::filesystem::exists(entry.path() / "PIPE00", error) &&
        std::filesystem::exists(entry.path() / "PIPE02", error)) {
      return true;
    }
  }
  return false;
}

}  // namespace

CliRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                  const std::string& input, std::chrono::seconds limit, const ChildSetup& setup) {
  int inPipe[2];
  int outPipe[2];
  int errPipe[2];
  // If any pipe cannot be made, a default CliRun comes back and nothing is started.
  if (::pipe(inPipe) != 0 || ::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) {
    return {};
  }
  const pid_t pid = ::fork();
  // Everything inside this block runs only in the forked child and ends in Exec.
  if (pid == 0) {
    for (const auto& [name, value] : setup.environment) {
      ::setenv(name.c_str(), value.c_str(), 1);
    }
    // Zero means no limit. Otherwise the soft and hard limits are equal, so the child cannot raise
    // its own.
    if (setup.addressSpace != 0) {
      const rlimit space{setup.addressSpace, setup.addressSpace};
      ::setrlimit(RLIMIT_AS, &space);
    }
    // With SIGXFSZ ignored, a write past the file-size limit fails with EFBIG instead of killing
    // the child. The CLI can then report "File too large".
    if (setup.fileSize != 0) {
      const rlimit size{setup.fileSize, setup.fileSize};
      ::setrlimit(RLIMIT_FSIZE, &size);
      ::signal(SIGXFSZ, SIG_IGN);
    }
    ::dup2(inPipe[0], STDIN_FILENO);
    // With an outputFile such as /dev/full, stdout goes there instead of the pipe, and run.out
    // stays empty.
    if (setup.outputFile.empty()) {
      ::dup2(outPipe[1], STDOUT_FILENO);
    } else {
      const int output = ::open(setup.outputFile.c_str(), O_WRONLY | O_CLOEXEC);
      ::dup2(output, STDOUT_FILENO);
    }
    ::dup2(errPipe[1], STDERR_FILENO);
    // All six original pipe ends are closed after the dup2 calls. If the child kept inPipe[1]
    // open, its own stdin could never reach end of file.
    for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) {
      ::close(fd);
    }
    Exec(program.string(), arguments);
  }
  ::close(inPipe[0]);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  // The input is small; a child that does not read it must not block us.
  ::fcntl(inPipe[1], F_SETFL, O_NONBLOCK);
  // Only what fits in the pipe buffer is delivered. Closing the write end right after gives the
  // child end of file on stdin.
  [[maybe_unused]] const auto written = ::write(inPipe[1], input.data(), input.size());
  ::close(inPipe[1]);

  CliRun run;
  const auto started = Clock::now();
  const auto deadline = started + limit;
  // A signal of 0 means none is to be sent, so it counts as already sent.
  bool signalled = setup.signal == 0;
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  // Counts the streams still open. The loop ends when both have closed or when the deadline
  // passes.
  int open = 2;
  while (open > 0 && Clock::now() < deadline) {
    // Each pass waits at most 10 ms in poll, so the signal goes out within about that much after
    // signalAfter.
    if (!signalled && Clock::now() - started >= setup.signalAfter) {
      ::kill(pid, setup.signal);
      signalled = true;
    }
    if (::poll(fds, 2, 10) < 0) {
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // POLLHUP and POLLERR also trigger a read; a read of 0 or less retires the slot. The fd is
      // then set to -1, which poll ignores.
      if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        char buffer[4096];
        const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
        if (got > 0) {
          sinks[i]->append(buffer, static_cast<std::size_t>(got));
        } else {
          ::close(fds[i].fd);
          fds[i].fd = -1;
          --open;
        }
      }
    }
  }
  // Streams still open when the deadline passed are closed without reading the rest.
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0) {
      ::close(fd.fd);
    }
  }
  // pid > 0 rules out a failed fork. Reap uses the same deadline, so a child still running past it
  // is killed.
  run.exitStatus = pid > 0 ? Reap(pid, deadline) : -1;
  return run;
}

CliRun RunCli(const std::vector<std::string>& arguments, const std::filesystem::path& deviceDir,
              const std::string& input, std::chrono::seconds limit, const ChildSetup& setup) {
  ChildSetup withDevices = setup;
  // The device folder is appended after the caller's entries. It is therefore set last in the
  // child and wins over any entry with the same name.
  withDevices.environment.emplace_back("ZQ61_DEVICE_DIR", deviceDir.string());
  return RunProgram(ZQ61_CLI_PATH, arguments, input, limit, withDevices);
}

void SetTestEnvironment(const std::string& name, const std::string& value) {
  ::setenv(name.c_str(), value.c_str(), 1);
}

EmulatorProcess::EmulatorProcess(const std::filesystem::path& cardDir,
                                 const std::filesystem::path& deviceDir,
                                 const std::vector<std::string>& extraArguments) {
  std::vector<std::string> arguments = {"--card", cardDir.string(), "--device-dir",
                                        deviceDir.string()};
  arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
  const pid_t pid = ::fork();
  // If fork fails, process_ is -1, and neither the wait loop nor the destructor acts on it.
  process_ = pid;
  if (pid == 0) {
    // The emulator's streams go to /dev/null so its output does not mix into the test's own.
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    Exec(ZQ61_EMU_PATH, arguments);
  }
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  // Polls every 10 ms for up to 10 s. ready_ stays false if the endpoints never appear, and an
  // emulator that exits early is reaped and marked -1.
  while (process_ > 0 && Clock::now() < deadline) {
    if (EndpointsPresent(deviceDir)) {
      ready_ = true;
      return;
    }
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      process_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Sends SIGTERM, then allows 5 s for the emulator to exit before Reap kills it.
EmulatorProcess::~EmulatorProcess() {
  if (process_ > 0) {
    ::kill(static_cast<pid_t>(process_), SIGTERM);
    Reap(static_cast<pid_t>(process_), Clock::now() + std::chrono::seconds(5));
  }
}

}  // namespace zq::test
