/*
 * Does on Windows what the POSIX process helpers do. RunProgram starts the program with
 * CreateProcessW on a new hidden console. Its standard streams are pipes, and its environment is
 * this process's variables plus the ChildSetup's changes. Three threads feed stdin and drain
 * stdout and stderr, one Ctrl-C or Ctrl-Break can be sent partway through, and the wait lasts
 * until exit or the time limit. Address-space and file-size limits are refused with a message in
 * run.err. EmulatorProcess starts the emulator with its streams on NUL, waits for its interface
 * pipe file, and on destruction ends it with Ctrl-C, terminating it if that does not work.
 */
#include "cli/cli_process.h"
#include "platform/device_directory.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <thread>

namespace zq::test {

namespace {

using Clock = std::chrono::steady_clock;

// Converts UTF-8 to UTF-16 in two calls: the first measures and the second fills. An empty string
// returns early because a zero length would make MultiByteToWideChar fail. A failed measure gives
// length 0 and an empty result.
std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) {
    return {};
  }
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

// One word of a command line as CommandLineToArgvW and the C runtime read
// it back: quoted when needed, a quote escaped, backslashes doubled only
// where a quote follows them.
std::wstring Quoted(const std::wstring& word) {
  // A nonempty word without blanks or quotes is passed bare. An empty word must be quoted, or it
  // would vanish from the command line.
  if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    return word;
  }
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and one more escapes the quote. For example, one
    // backslash then a quote becomes three backslashes then a quote.
    if (c == L'"') {
      quoted.append(backslashes * 2 + 1, L'\\');
    } else {
      quoted.append(backslashes, L'\\');
    }
    backslashes = 0;
    quoted += c;
  }
  // Trailing backslashes are doubled so the closing quote stays a quote. A word ending in one
  // backslash gets two before the final quote.
  quoted.append(backslashes * 2, L'\\');
  quoted += L'"';
  return quoted;
}

// The environment block of this process with `changes` on top, sorted by
// name ignoring case as Windows expects.
std::wstring EnvironmentBlock(const std::vector<std::pair<std::string, std::string>>& changes) {
  struct IgnoringCase {
    bool operator()(const std::wstring& a, const std::wstring& b) const {
      return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_LESS_THAN;
    }
  };
  // Ignoring case lets a change to Path replace an inherited PATH instead of adding a second
  // entry. The map's order is also the sorted order the block needs.
  std::map<std::wstring, std::wstring, IgnoringCase> variables;
  if (wchar_t* strings = GetEnvironmentStringsW(); strings != nullptr) {
    for (const wchar_t* entry = strings; *entry != L'\0'; entry += wcslen(entry) + 1) {
      const std::wstring text = entry;
      // Names of the drives' current folders begin with '=': keep them whole.
      const std::size_t equals = text.find(L'=', 1);
      if (equals != std::wstring::npos) {
        variables[text.substr(0, equals)] = text.substr(equals + 1);
      }
    }
    FreeEnvironmentStringsW(strings);
  }
  for (const auto& [name, value] : changes) {
    variables[Wide(name)] = Wide(value);
  }
  // Each entry ends in a null, and one more null ends the block, as CREATE_UNICODE_ENVIRONMENT
  // expects.
  std::wstring block;
  for (const auto& [name, value] : variables) {
    block += name + L"=" + value;
    block += L'\0';
  }
  block += L'\0';
  return block;
}

// Reads a pipe until its writer is gone.
void Drain(HANDLE pipe, std::string& sink) {
  char buffer[4096];
  DWORD got = 0;
  // ReadFile fails once every write end of the pipe is closed, and that ends the loop. RunProgram
  // closes its own copies of the child's ends for this reason.
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) != 0 && got > 0) {
    sink.append(buffer, got);
  }
}

struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
};

// A pipe whose `childEnd` the child inherits.
bool MakePipe(Pipe& pipe, bool childReads) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  if (CreatePipe(&pipe.read, &pipe.write, &inherit, 0) == 0) {
    return false;
  }
  // Both ends are created inheritable, then the parent's end loses inheritance. The child thus
  // inherits only its own end: the read end for stdin and the write end for output.
  SetHandleInformation(childReads ? pipe.write : pipe.read, HANDLE_FLAG_INHERIT, 0);
  return true;
}

// Takes the handle by reference and nulls it, so a second Close on the same variable does nothing.
void Close(HANDLE& handle) {
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
    CloseHandle(handle);
  }
  handle = nullptr;
}

// Sends the console's Ctrl-C (SIGINT) or Ctrl-Break (anything else) to the
// child. The child has a console of its own; this process joins it for the
// moment it takes, ignoring the event itself, then goes back to its
// parent's console. (Wine delivers Ctrl-C so, and not Ctrl-Break.)
bool SendConsoleEvent(DWORD processId, int signal) {
  // Any signal other than SIGINT is sent as Ctrl-Break.
  const DWORD event = signal == SIGINT ? CTRL_C_EVENT : CTRL_BREAK_EVENT;
  // A process can be attached to only one console at a time, so this one leaves its own before
  // joining the child's.
  FreeConsole();
  bool sent = false;
  if (AttachConsole(processId) != 0) {
    // A null handler with TRUE makes this process ignore Ctrl-C while it is attached. This matters
    // because an event sent to group 0 reaches every process on that console.
    SetConsoleCtrlHandler(nullptr, TRUE);
    sent = GenerateConsoleCtrlEvent(event, 0) != 0;
    // Let the event reach the child before this process leaves the console.
    Sleep(100);
    FreeConsole();
    SetConsoleCtrlHandler(nullptr, FALSE);
  }
  // Reattaching to the parent's console happens whether or not the attach succeeded, since
  // FreeConsole has already left it.
  AttachConsole(ATTACH_PARENT_PROCESS);
  return sent;
}

struct Started {
  PROCESS_INFORMATION info{};
  bool ok = false;
};

Started Start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
              const std::vector<std::pair<std::string, std::string>>& environment, HANDLE in,
              HANDLE out, HANDLE err) {
  // The program path is both the application name and the first word of the command line, where
  // the child's C runtime reads argv[0].
  std::wstring commandLine = Quoted(program.wstring());
  for (const std::string& argument : arguments) {
    commandLine += L' ' + Quoted(Wide(argument));
  }
  std::wstring block = EnvironmentBlock(environment);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // SW_HIDE takes effect only with STARTF_USESHOWWINDOW. STARTF_USESTDHANDLES makes the three
  // given handles the child's streams.
  startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  Started started;
  // A console of its own (hidden) so that Ctrl-C and Ctrl-Break reach it
  // alone; its standard streams stay our pipes.
  started.ok = CreateProcessW(program.wstring().c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                              CREATE_UNICODE_ENVIRONMENT | CREATE_NEW_CONSOLE, block.data(),
                              nullptr, &startup, &started.info) != 0;
  return started;
}

// Any subfolder holding the file counts. A missing or unreadable deviceDir sets error, and the
// result is false.
bool EndpointsPresent(const std::filesystem::path& deviceDir) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(deviceDir, error)) {
    // The emulator announces its named pipes with one file naming them.
    if (std::filesystem::exists(entry.path() / kInterfacePipeFile, error)) {
      return true;
    }
  }
  return false;
}

}  // namespace

CliRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                  const std::string& input, std::chrono::seconds limit, const ChildSetup& setup) {
  CliRun run;
  // These limits have no counterpart here, so asking for them fails the run before anything
  // starts.
  if (setup.addressSpace != 0 || setup.fileSize != 0) {
    run.err = "RunProgram: address-space and file-size limits are Linux only";
    return run;
  }
  Pipe in;
  Pipe out;
  Pipe err;
  // The stdin pipe keeps its read end for the child; the two output pipes keep their write ends
  // for it.
  if (!MakePipe(in, true) || !MakePipe(out, false) || !MakePipe(err, false)) {
    run.err = "RunProgram: no pipes";
    return run;
  }
  HANDLE childOut = out.write;
  HANDLE outputFile = nullptr;
  if (!setup.outputFile.empty()) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    outputFile = CreateFileW(Wide(setup.outputFile).c_str(), GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    // The opened file takes the place of the stdout pipe's write end, so run.out stays empty, as
    // on POSIX.
    childOut = outputFile;
  }
  const Started started =
      Start(program, arguments, setup.environment, in.read, childOut, err.write);
  // The parent's copies of the child's ends close right after the start. The readers then see end
  // of file when the child exits, and the child's stdin ends when the feeder closes its end.
  Close(in.read);
  Close(out.write);
  Close(err.write);
  // Close skips null and invalid handles, so this does nothing when no output file was asked for
  // or it failed to open.
  Close(outputFile);
  if (!started.ok) {
    Close(in.write);
    Close(out.read);
    Close(err.read);
    run.err = "RunProgram: cannot start " + program.string();
    return run;
  }
  // Writing stdin on its own thread keeps a child that reads nothing from stalling the wait loop.
  // A blocked write ends once the child exits and the pipe breaks.
  std::thread feeder([&in, &input] {
    DWORD written = 0;
    if (!input.empty()) {
      WriteFile(in.write, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
    }
    Close(in.write);
  });
  // Both streams drain at the same time, so a child filling one pipe cannot block while the other
  // is being read.
  std::thread outReader([&out, &run] { Drain(out.read, run.out); });
  std::thread errReader([&err, &run] { Drain(err.read, run.err); });

  const HANDLE process = started.info.hProcess;
  const auto startedAt = Clock::now();
  const auto deadline = startedAt + limit;
  bool signalled = setup.signal == 0;
  bool ended = false;
  // Each wait lasts at most 10 ms, so the console event goes out soon after signalAfter.
  while (!ended && Clock::now() < deadline) {
    if (!signalled && Clock::now() - startedAt >= setup.signalAfter) {
      SendConsoleEvent(started.info.dwProcessId, setup.signal);
      signalled = true;
    }
    ended = WaitForSingleObject(process, 10) == WAIT_OBJECT_0;
  }
  // A child still running at the deadline is terminated and waited for. It is reported as -1
  // rather than the termination code 1.
  if (!ended) {
    TerminateProcess(process, 1);
    WaitForSingleObject(process, INFINITE);
  }
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  run.exitStatus = ended ? static_cast<int>(code) : -1;
  // The joins come after the process has ended; the feeder and both readers finish once the
  // child's side of each pipe is gone.
  feeder.join();
  outReader.join();
  errReader.join();
  Close(out.read);
  Close(err.read);
  CloseHandle(started.info.hThread);
  CloseHandle(process);
  return run;
}

CliRun RunCli(const std::vector<std::string>& arguments, const std::filesystem::path& deviceDir,
              const std::string& input, std::chrono::seconds limit, const ChildSetup& setup) {
  ChildSetup withDevices = setup;
  const std::u8string folder = deviceDir.u8string();
  // u8string keeps a non-ASCII folder name as UTF-8, which is what Wide expects when it builds the
  // environment block.
  withDevices.environment.emplace_back("ZQ61_DEVICE_DIR",
                                       std::string(folder.begin(), folder.end()));
  return RunProgram(ZQ61_CLI_PATH, arguments, input, limit, withDevices);
}

void SetTestEnvironment(const std::string& name, const std::string& value) {
  SetEnvironmentVariableW(Wide(name).c_str(), Wide(value).c_str());
}

EmulatorProcess::EmulatorProcess(const std::filesystem::path& cardDir,
                                 const std::filesystem::path& deviceDir,
                                 const std::vector<std::string>& extraArguments) {
  const auto utf8 = [](const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
  };
  std::vector<std::string> arguments = {"--card", utf8(cardDir), "--device-dir", utf8(deviceDir)};
  arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  // One inheritable NUL handle serves as all three streams. The parent's copy is closed after the
  // start, since the child holds its own.
  HANDLE null =
      CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  &inherit, OPEN_EXISTING, 0, nullptr);
  const Started started = Start(ZQ61_EMU_PATH, arguments, {}, null, null, null);
  Close(null);
  if (!started.ok) {
    return;
  }
  // The thread handle is not needed. The process handle is kept in process_ as an integer until
  // the destructor closes it.
  CloseHandle(started.info.hThread);
  process_ = reinterpret_cast<std::intptr_t>(started.info.hProcess);
  processId_ = started.info.dwProcessId;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  // An emulator that exits early leaves process_ set, so the destructor still closes its handle.
  // ready_ stays false in that case.
  while (Clock::now() < deadline) {
    if (EndpointsPresent(deviceDir)) {
      ready_ = true;
      return;
    }
    if (WaitForSingleObject(started.info.hProcess, 10) == WAIT_OBJECT_0) {
      return;
    }
  }
}

EmulatorProcess::~EmulatorProcess() {
  if (process_ == -1) {
    return;
  }
  const auto process = reinterpret_cast<HANDLE>(process_);
  // A zero timeout only tests whether the emulator has ended. If it is already gone, the
  // destructor goes straight to closing the handle.
  if (WaitForSingleObject(process, 0) != WAIT_OBJECT_0) {
    // Ctrl-C: the emulator's own way to end, removing what it announced.
    SendConsoleEvent(static_cast<DWORD>(processId_), SIGINT);
    // The emulator gets five seconds to end cleanly after the Ctrl-C before TerminateProcess is
    // used.
    if (WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) {
      TerminateProcess(process, 1);
      WaitForSingleObject(process, INFINITE);
    }
  }
  CloseHandle(process);
}

}  // namespace zq::test
