/*
 * Runs a USB gadget for the tests. The constructor forks a gadget script, passing it the emulator
 * path, the ID and the card folder. It then polls sysfs until a device with that vendor and
 * product ID is listed and its /dev/bus/usb node exists. Unplug and Plug write to the gadget's
 * configfs UDC file and wait for the device to leave or return. The destructor ends the script
 * with SIGTERM, and with SIGKILL if the script has not ended within 60 seconds.
 */
#include "usb/usb_gadget.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <thread>

#include "platform/transport_choice.h"

namespace zq::test {
namespace fs = std::filesystem;
namespace {

// A small file of sysfs or /proc; empty when it cannot be read. Plain reads,
// because a device that leaves meanwhile fails them with "no device", which
// a stream buffer would throw.
std::string ReadFile(const fs::path& path) {
  // The loop ends on end of file or on a read error. On an error, the text read so far is
  // returned.
  std::string text;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return text;
  }
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

// Writing a controller's name to this file binds the gadget, and writing an empty line unbinds it.
// The constructor also waits while this file's folder exists.
constexpr const char* kGadgetUdc = "/sys/kernel/config/usb_gadget/zq61/UDC";

// The gadget's device folder in sysfs on the host side.
fs::path DeviceFolder(UsbId id) {
  // FormatUsbId gives "vvvv:pppp", so "1209:0005" yields "1209\n" and "0005\n". The newline is
  // added because the sysfs files end with one.
  const std::string vendor = FormatUsbId(id).substr(0, 4) + "\n";
  const std::string product = FormatUsbId(id).substr(5) + "\n";
  std::error_code ec;
  // Passing ec makes a missing or unreadable folder end the loop instead of throwing. The first
  // device whose two IDs match is taken.
  for (const auto& entry : fs::directory_iterator("/sys/bus/usb/devices", ec)) {
    if (ReadFile(entry.path() / "idVendor") == vendor &&
        ReadFile(entry.path() / "idProduct") == product) {
      return entry.path();
    }
  }
  return {};
}

std::string NodeOf(UsbId id) {
  const fs::path folder = DeviceFolder(id);
  if (folder.empty()) {
    return {};
  }
  char node[32];
  // Bus and device numbers are zero-padded to three digits, so bus 1, device 5 gives
  // /dev/bus/usb/001/005.
  std::snprintf(node, sizeof node, "/dev/bus/usb/%03d/%03d",
                std::atoi(ReadFile(folder / "busnum").c_str()),
                std::atoi(ReadFile(folder / "devnum").c_str()));
  return node;
}

// The gadget's device on the host side, with its device node in place.
bool DevicePresent(UsbId id) {
  const std::string node = NodeOf(id);
  // The node must exist as well as the sysfs entry, since a device can be listed before its node
  // is in place.
  return !node.empty() && fs::exists(node);
}

bool WaitUntilPresent(UsbId id) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < end) {
    if (DevicePresent(id)) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

bool WaitFor(pid_t pid, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    // With WNOHANG this returns at once. A result equal to pid means the child has ended and has
    // now been reaped.
    if (::waitpid(pid, nullptr, WNOHANG) == pid) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace

UsbGadget::UsbGadget(const std::vector<std::string>& emulatorArguments, UsbId id) : id_(id) {
  // The previous case's gadget may still be being undone (its emulator
  // killed, its FunctionFS busy for a moment): a new one waits for that.
  const auto undone = std::chrono::steady_clock::now() + std::chrono::seconds(45);
  // Waits at most 45 s for the previous gadget's folder to go away, then goes on whether it has
  // gone or not.
  while (fs::exists(fs::path(kGadgetUdc).parent_path()) &&
         std::chrono::steady_clock::now() < undone) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::vector<std::string> args = {
      ZQ61_USB_GADGET_SCRIPT, "--dummy-hcd", "--emu",  ZQ61_EMU_PATH,  "--id",
      FormatUsbId(id),        "--",          "--card", Card().string()};
  args.insert(args.end(), emulatorArguments.begin(), emulatorArguments.end());
  // The child builds argv from its own copy of args. If execv fails, _exit ends the child without
  // running the test process's destructors or exit handlers.
  script_ = ::fork();
  if (script_ == 0) {
    std::vector<char*> argv;
    for (auto& a : args) {
      argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  // Boot, enumeration and the emulator's start are slow under emulation.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // If the script ends before the device appears, script_ becomes -1 so the destructor signals
  // nothing, and ready_ stays false.
  while (!ready_ && std::chrono::steady_clock::now() < end) {
    if (::waitpid(script_, nullptr, WNOHANG) == script_) {
      script_ = -1;
      return;
    }
    ready_ = DevicePresent(id_);
    if (!ready_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  if (ready_) {
    std::printf("[ USB      ] the gadget runs at %d Mbit/s\n", UsbSpeedMbps(id_));
  }
}

void UsbGadget::Unplug() const {
  // The empty line unbinds the gadget. The wait of up to 30 s for the device to leave ends either
  // way, with nothing reported.
  std::ofstream(kGadgetUdc) << "\n";
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (DevicePresent(id_) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool UsbGadget::Plug() const {
  std::error_code ec;
  std::string udc;
  // The first controller listed is used. With none, udc stays empty, only a newline is written,
  // and WaitUntilPresent fails after 60 s.
  for (const auto& entry : fs::directory_iterator("/sys/class/udc", ec)) {
    udc = entry.path().filename().string();
    break;
  }
  std::ofstream(kGadgetUdc) << udc << "\n";
  return WaitUntilPresent(id_);
}

std::string UsbGadget::DeviceNode() const {
  // The path is empty when the device is not present.
  return DevicePresent(id_) ? NodeOf(id_) : std::string();
}

int UsbSpeedMbps(UsbId id) {
  const fs::path folder = DeviceFolder(id);
  // atoi keeps only the leading integer of the speed text. Without a device folder the speed is 0.
  return folder.empty() ? 0 : std::atoi(ReadFile(folder / "speed").c_str());
}

UsbGadget::~UsbGadget() {
  // A script that ended early (-1) or was never started needs no signal.
  if (script_ <= 0) {
    return;
  }
  ::kill(script_, SIGTERM);
  // The script gets 60 s after SIGTERM to take the gadget down. After that it is killed, and the
  // blocking waitpid reaps it.
  if (!WaitFor(script_, std::chrono::seconds(60))) {
    ::kill(script_, SIGKILL);
    ::waitpid(script_, nullptr, 0);
  }
}

void UsbGadget::KillEmulator() const {
  std::error_code ec;
  // Only emulators started with --usb-gadget for this gadget's card folder are killed; emulators
  // on other cards are left running. Each /proc entry's folder name is read as the process ID.
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string cmdline = ReadFile(entry.path() / "cmdline");
    if (cmdline.find("zq61-emu") != std::string::npos &&
        cmdline.find("--usb-gadget") != std::string::npos &&
        cmdline.find(Card().string()) != std::string::npos) {
      ::kill(std::atoi(entry.path().filename().c_str()), SIGKILL);
    }
  }
}

// Diagnostics are turned off on the transport before the session takes it, and `second` is passed
// on as the session's LinkTiming.
std::unique_ptr<LinkSession> UsbSession(std::chrono::milliseconds second) {
  auto transport = MakeConsoleTransport(TransportChoice::kUsb).transport;
  transport->SetDiagnostics(false);
  return std::make_unique<LinkSession>(transport, LinkTiming{second});
}

}  // namespace zq::test
