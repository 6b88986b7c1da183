#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zq::test {

// What a run of a built program left: its exit status and both output
// streams, byte for byte.
struct CliRun {
  int exitStatus = -1;  // -1 when it did not end by itself in time
  std::string out;
  std::string err;
};

// How the child runs. A non-zero `addressSpace` limits its address space to
// so many bytes (as ulimit -v), a non-zero `fileSize` the files it writes (as
// ulimit -f, with SIGXFSZ ignored so that a write fails instead): Linux only,
// a run asking for them on Windows fails at once. A non-empty `outputFile`
// takes its standard output instead of the pipe.
struct ChildSetup {
  std::uint64_t addressSpace = 0;
  std::uint64_t fileSize = 0;
  std::string outputFile;
  // A non-zero `signal` (SIGINT or SIGTERM) is sent to the child
  // `signalAfter` after its start (the person's Ctrl-C, a kill). On Windows
  // SIGINT is the console's Ctrl-C and SIGTERM its Ctrl-Break (which Wine
  // does not deliver).
  int signal = 0;
  std::chrono::milliseconds signalAfter{0};
  // Variables set (UTF-8 name, value) in the child's environment on top of
  // this process's.
  std::vector<std::pair<std::string, std::string>> environment = {};
};

// Runs `program` with `arguments` (UTF-8) and `input` on its standard input
// (a pipe, so not a terminal). Killed when it has not ended within `limit`.
CliRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                  const std::string& input = {},
                  std::chrono::seconds limit = std::chrono::seconds(60),
                  const ChildSetup& setup = {});

// Runs the built zq61-cli so, with ZQ61_DEVICE_DIR set to `deviceDir`.
CliRun RunCli(const std::vector<std::string>& arguments, const std::filesystem::path& deviceDir,
              const std::string& input = {}, std::chrono::seconds limit = std::chrono::seconds(60),
              const ChildSetup& setup = {});

// Sets a variable of this process's environment (UTF-8), which every child
// started afterwards inherits.
void SetTestEnvironment(const std::string& name, const std::string& value);

// The built zq61-emu serving `cardDir` in `deviceDir`, started as a user
// would; stopped (SIGTERM on Linux, Ctrl-C on Windows, then killed) when the
// object goes away.
class EmulatorProcess {
 public:
  EmulatorProcess(const std::filesystem::path& cardDir, const std::filesystem::path& deviceDir,
                  const std::vector<std::string>& extraArguments = {});
  ~EmulatorProcess();
  EmulatorProcess(const EmulatorProcess&) = delete;
  EmulatorProcess& operator=(const EmulatorProcess&) = delete;

  // Whether its endpoints appeared in the device directory in time.
  bool Ready() const { return ready_; }

 private:
  // The process id on Linux, the process handle on Windows; -1 when none.
  std::intptr_t process_ = -1;
  // Its process id on Windows, where the console's events are sent by id.
  std::uint32_t processId_ = 0;
  bool ready_ = false;
};

}  // namespace zq::test
