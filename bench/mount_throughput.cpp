// The card mounted with `zq61-cli mount` against the command line's own
// copies, in one run against zq61-emu: an 8 MiB file and a folder of 200
// small files copied in and out with cp and cp -r through the mount and with
// zq61-cli put and get; ls -l of a folder of 2,000 files; and the console
// commands a second read of a fetched 1 MiB file costs (counted in the
// emulator's --verbose lines). Every copy out starts from a fresh mount, so
// nothing comes from the mount's cache. Prints the times and the ratios
// (command line time / mount time: 1 is as fast, 0.8 is 25 % slower).
//
//   mount_throughput [--speed KIB_PER_S] [--rounds N]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path root;

void Run(const std::string& command) {
  const std::string line = "cd '" + root.string() + "' && " + command;
  if (std::system(line.c_str()) != 0) {
    std::fprintf(stderr, "failed: %s\n", command.c_str());
    std::exit(1);
  }
}

double Timed(const std::string& command) {
  const auto start = Clock::now();
  Run(command);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void WriteRandom(const fs::path& path, std::size_t size, std::mt19937& random) {
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    c = static_cast<char>(random());
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

int CommandsSeen() {
  std::ifstream log(root / "emu.log");
  std::string line;
  int count = 0;
  while (std::getline(log, line)) {
    count += line.find("command 0x") != std::string::npos;
  }
  return count;
}

const std::string kCli = ZQ61_CLI_PATH;

pid_t mountProcess = -1;

bool Mounted() {
  std::ifstream info("/proc/self/mountinfo");
  std::string line;
  const std::string point = " " + (root / "mnt").string() + " ";
  while (std::getline(info, line)) {
    if (line.find(point) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// The mount in the foreground, as a child of the bench (the same session
// as the emulator, so both get the scheduler's share alike).
void Mount() {
  mountProcess = ::fork();
  if (mountProcess == 0) {
    const std::string command = kCli + " mount mnt 2>>mount.log";
    ::execl("/bin/sh", "sh", "-c", ("cd '" + root.string() + "' && exec " + command).c_str(),
            nullptr);
    ::_exit(127);
  }
  for (int i = 0; i < 500 && !Mounted(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!Mounted()) {
    std::fprintf(stderr, "the mount did not appear\n");
    std::exit(1);
  }
}
void Unmount() {
  Run("fusermount3 -u mnt");
  ::waitpid(mountProcess, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  std::string speed;
  int rounds = 3;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--speed") == 0) {
      speed = std::string(" --speed ") + argv[i + 1];
    } else if (std::strcmp(argv[i], "--rounds") == 0) {
      rounds = std::max(1, std::atoi(argv[i + 1]));
    }
  }
  root = fs::temp_directory_path() / ("zq-mount-bench-" + std::to_string(::getpid()));
  for (const char* folder : {"card/GAME", "card/MP3/MANY", "card/ZQSYS", "card/ZQMM", "card/ZQETC",
                             "dev", "mnt", "pc/SMALL", "pc/out", "cache"}) {
    fs::create_directories(root / folder);
  }
  ::setenv("ZQ61_DEVICE_DIR", (root / "dev").c_str(), 1);
  ::setenv("ZQ61_TRANSPORT", "dir", 1);
  ::setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);

  std::mt19937 random(61);
  WriteRandom(root / "pc" / "BIG.BIN", 8 << 20, random);
  for (int i = 0; i < 200; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "F%03d.BIN", i);
    WriteRandom(root / "pc" / "SMALL" / name, 2000, random);
  }
  for (int i = 0; i < 2000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "F%04d.BIN", i);
    std::ofstream(root / "card" / "MP3" / "MANY" / name) << i;
  }
  WriteRandom(root / "card" / "MP3" / "ONE.BIN", 1 << 20, random);

  const pid_t console = ::fork();
  if (console == 0) {
    const std::string command = std::string(ZQ61_EMU_PATH) +
                                " --card card --device-dir dev --size 128 --verbose" + speed +
                                " 2>emu.log";
    ::execl("/bin/sh", "sh", "-c", ("cd '" + root.string() + "' && exec " + command).c_str(),
            nullptr);
    ::_exit(127);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));

  // Each figure is the best of `rounds`: the machine may be busy with
  // other work. The command line first, then the mount, each copy out from
  // a fresh mount, whose cache is empty.
  double cliPutFile = 1e9, cliGetFile = 1e9, cliPutFolder = 1e9, cliGetFolder = 1e9;
  double mountPutFile = 1e9, mountGetFile = 1e9, mountPutFolder = 1e9, mountGetFolder = 1e9;
  const std::string clean = kCli + " -q rm zq:/GAME/BIG.BIN zq:/GAME/SMALL/ && rm -r pc/out/*";
  for (int round = 0; round < rounds; ++round) {
    cliPutFile = std::min(cliPutFile, Timed(kCli + " -q put pc/BIG.BIN zq:/GAME"));
    cliGetFile = std::min(cliGetFile, Timed(kCli + " -q get zq:/GAME/BIG.BIN pc/out"));
    cliPutFolder = std::min(cliPutFolder, Timed(kCli + " -q put pc/SMALL zq:/GAME"));
    cliGetFolder = std::min(cliGetFolder, Timed(kCli + " -q get zq:/GAME/SMALL/ pc/out"));
    Run(clean);
    Mount();
    mountPutFile = std::min(mountPutFile, Timed("cp pc/BIG.BIN mnt/GAME/"));
    mountPutFolder = std::min(mountPutFolder, Timed("cp -r pc/SMALL mnt/GAME/"));
    Unmount();
    Mount();
    mountGetFile = std::min(mountGetFile, Timed("cp mnt/GAME/BIG.BIN pc/out/"));
    Unmount();
    Mount();
    mountGetFolder = std::min(mountGetFolder, Timed("cp -r mnt/GAME/SMALL pc/out/"));
    Unmount();
    Run("cmp pc/BIG.BIN pc/out/BIG.BIN && diff -r pc/SMALL pc/out/SMALL");
    Run(clean);
  }

  Mount();
  double list = 1e9;
  for (int round = 0; round < rounds; ++round) {
    Unmount();
    Mount();
    list = std::min(list, Timed("ls -l mnt/MP3/MANY > /dev/null"));
  }
  Run("cat mnt/MP3/ONE.BIN > /dev/null");
  const int before = CommandsSeen();
  Run("cat mnt/MP3/ONE.BIN > /dev/null && head -c 64 mnt/MP3/ONE.BIN > /dev/null");
  const int secondRead = CommandsSeen() - before;
  Unmount();

  ::kill(console, SIGTERM);
  ::waitpid(console, nullptr, 0);
  fs::remove_all(root);

  std::printf("8 MiB file in:     zq61-cli put %.2f s, cp to the mount %.2f s, ratio %.2f\n",
              cliPutFile, mountPutFile, cliPutFile / mountPutFile);
  std::printf("8 MiB file out:    zq61-cli get %.2f s, cp from the mount %.2f s, ratio %.2f\n",
              cliGetFile, mountGetFile, cliGetFile / mountGetFile);
  std::printf("200 files in:      zq61-cli put %.2f s, cp -r to the mount %.2f s, ratio %.2f\n",
              cliPutFolder, mountPutFolder, cliPutFolder / mountPutFolder);
  std::printf("200 files out:     zq61-cli get %.2f s, cp -r from the mount %.2f s, ratio %.2f\n",
              cliGetFolder, mountGetFolder, cliGetFolder / mountGetFolder);
  std::printf("ls -l of 2000 files in the mount: %.2f s\n", list);
  std::printf("console commands for a second read of a fetched 1 MiB file: %d\n", secondRead);
  return 0;
}
