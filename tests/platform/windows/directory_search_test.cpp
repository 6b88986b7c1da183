// The device folder on Windows: each interface folder names its named
// pipes' prefix; the first whose PIPE00 opens is the device.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>
#include <string>

#include "emulator/console.h"
#include "link/link_session.h"
#include "platform/console_presence.h"
#include "platform/device_directory.h"
#include "platform/directory_transport.h"
#include "platform/transport_choice.h"
#include "platform/utf8_path.h"
#include "platform/windows/test_pipe.h"
#include "support/emulated_console.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

// Creates the interface folder and writes the pipe prefix into its kInterfacePipeFile, in binary
// mode so the line ends in a bare newline.
void Announce(const fs::path& folder, const std::string& prefix) {
  fs::create_directories(folder);
  std::ofstream(folder / kInterfacePipeFile, std::ios::binary) << prefix << "\n";
}

// Appends every diagnostic line to one string; the sink captures this, so the Recorder must
// outlive any transport using it.
struct Recorder {
  std::string text;
  DirectoryTransport::DiagnosticSink Sink() {
    return [this](const std::string& line) { text += line; };
  }
};

// Folders are tried in name order ("c-elsewhere" sorts before "console0"), so the empty, stale and
// non-pipe folders all fail first, and the opened pipe is the requested PIPE02.
TEST(WindowsDirectoryTest, TheFirstAnnouncedInterfaceThatOpensIsTheDevice) {
  test::EmulatedConsole console;  // its interface is "console0"
  const fs::path dev = console.DeviceDir();
  const std::string prefix = console.Console().DevicePath();
  // The emulator's prefix must be a named pipe path, the only kind of prefix the transport will
  // open.
  ASSERT_EQ(prefix.rfind("\\\\.\\pipe\\zq61-emu-", 0), 0u) << prefix;
  fs::create_directories(dev / "a-empty");             // names no pipes
  const std::string stale = test::UniquePipePrefix();  // a killed console's
  Announce(dev / "b-stale", stale);
  Announce(dev / "c-elsewhere", "C:\\not\\a\\pipe");  // no named pipe: never opened
  const std::string a = Utf8OfPath(dev / "a-empty");
  const std::string c = Utf8OfPath(dev / "c-elsewhere");
  Recorder lines;
  DirectoryTransport transport(dev, lines.Sink());
  auto pipe = transport.OpenPipe(kHostToConsolePipe);
  ASSERT_NE(pipe, nullptr);
  EXPECT_EQ(lines.text, "Attempting to open " + a + "\nFAILED to open " + a +
                            "\nAttempting to open " + stale + "\nFAILED to open " + stale +
                            "\nAttempting to open " + c + "\nFAILED to open " + c +
                            "\nAttempting to open " + prefix + "\ncompleteDeviceName = (" + prefix +
                            "\\PIPE02)\nOpened successfully.\n");
  pipe.reset();

  // Switched off: its folder goes with it, and nothing else opens.
  console.Unplug();
  EXPECT_FALSE(fs::exists(dev / "console0"));
  lines.text.clear();
  EXPECT_EQ(transport.OpenPipe(kConsoleToHostPipe), nullptr);
  // The failure line is 31 characters with its newline, so the last 31 characters of the log must
  // be exactly that line.
  EXPECT_EQ(lines.text.substr(lines.text.size() - 31), "Failed to GetUsbDeviceFileName\n");
  // Presence follows the folder: false while unplugged, and true again once Plug brings console0
  // back.
  EXPECT_FALSE(DirectoryConsolePresent(dev));
  console.Plug();
  EXPECT_TRUE(DirectoryConsolePresent(dev));
}

// A folder may not lead the host anywhere but to a named pipe, not even to
// the console's own pipes by a detour.
TEST(WindowsDirectoryTest, APrefixThatClimbsIsNeverOpened) {
  // Each announced prefix starts at the pipe root but uses "..", "." or a forward slash to reach
  // the console's real pipe; all three must be refused, and only the real console0 prefix may be
  // used.
  test::EmulatedConsole console;
  const fs::path dev = console.DeviceDir();
  const std::string prefix = console.Console().DevicePath();
  // tail is the console's pipe name without the pipe root, so each bad prefix would reach the real
  // pipe if its path were normalized.
  const std::string tail = prefix.substr(std::string("\\\\.\\pipe\\").size());
  Announce(dev / "a-climbs", "\\\\.\\pipe\\x\\..\\" + tail);
  Announce(dev / "b-dot", "\\\\.\\pipe\\.\\" + tail);
  Announce(dev / "c-slash", "\\\\.\\pipe\\x/../" + tail);
  Recorder lines;
  DirectoryTransport transport(dev, lines.Sink());
  ASSERT_NE(transport.OpenPipe(kConsoleToHostPipe), nullptr);
  for (const char* folder : {"a-climbs", "b-dot", "c-slash"}) {
    EXPECT_NE(lines.text.find("FAILED to open " + Utf8OfPath(dev / folder) + "\n"),
              std::string::npos)
        << folder << "\n"
        << lines.text;
  }
  EXPECT_NE(lines.text.find("completeDeviceName = (" + prefix + "\\PIPE00)"), std::string::npos);
}

TEST(WindowsDirectoryTest, TheDeviceFolderComesFromTheEnvironment) {
  // _putenv_s with an empty value removes the variable, so a variable that was unset before stays
  // unset after restore.
  const auto restore = [](const char* name, const char* old) {
    ::_putenv_s(name, old != nullptr ? old : "");
  };
  const char* oldDir = std::getenv("ZQ61_DEVICE_DIR");
  const std::string keptDir = oldDir ? oldDir : "";
  const char* oldLocal = std::getenv("LOCALAPPDATA");
  const std::string keptLocal = oldLocal ? oldLocal : "";
  ::_putenv_s("ZQ61_DEVICE_DIR", "D:\\dev");
  EXPECT_EQ(DefaultDeviceDirectory(), fs::path("D:\\dev"));
  ::_putenv_s("ZQ61_DEVICE_DIR", "");
  ::_putenv_s("LOCALAPPDATA", "C:\\Users\\me\\AppData\\Local");
  // With ZQ61_DEVICE_DIR empty, the directory falls back to ZQ61\devices under LOCALAPPDATA.
  EXPECT_EQ(DefaultDeviceDirectory(), fs::path("C:\\Users\\me\\AppData\\Local\\ZQ61\\devices"));
  restore("ZQ61_DEVICE_DIR", keptDir.c_str());
  restore("LOCALAPPDATA", keptLocal.c_str());
}

// Through the programs' own transport factory, both choices that include the directory reach the
// emulator; because the directory succeeds, the closing failure line is never printed, even after
// the driver's search found nothing.
TEST(WindowsDirectoryTest, TheProgramsFindTheEmulatorAfterTheDriversEmptySearch) {
  test::EmulatedConsole console;
  const char* old = std::getenv("ZQ61_DEVICE_DIR");
  const std::string kept = old ? old : "";
  ::_putenv_s("ZQ61_DEVICE_DIR", Utf8OfPath(console.DeviceDir()).c_str());
  for (const auto choice : {TransportChoice::kUsbThenDirectory, TransportChoice::kDirectory}) {
    std::string lines;
    LinkSession link(
        MakeConsoleTransport(choice, [&](const std::string& line) { lines += line; }).transport);
    EXPECT_EQ(link.Connect(), status::kOk);
    EXPECT_EQ(lines.find("Failed to GetUsbDeviceFileName"), std::string::npos) << lines;
    EXPECT_NE(lines.find("completeDeviceName = (" + console.Console().DevicePath() + "\\PIPE00)"),
              std::string::npos)
        << lines;
  }
  ::_putenv_s("ZQ61_DEVICE_DIR", kept.c_str());
}

}  // namespace
}  // namespace zq
