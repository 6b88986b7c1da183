// The WinUSB transport: the console's pipes at its driver's positions, and
// the link over the test double of winusb.dll, which carries the packets to
// the in-process console's named pipes (a stall, a late reply, a packet
// the console does not take).
#include <gtest/gtest.h>

#include <array>
#include <thread>

#include "emulator/console.h"
#include "link/link_session.h"
#include "link/wire_codes.h"
#include "platform/search_transport.h"
#include "platform/windows/usb_device_list.h"
#include "platform/windows/winusb_device.h"
#include "platform/windows/winusb_pipe_choice.h"
#include "platform/windows/winusb_search.h"
#include "support/emulated_console.h"
#include "support/windows/winusb_double.h"

namespace zq {
namespace {

using namespace std::chrono_literals;
using test::WinUsbDoubleLayout;

// Endpoint addresses with bit 0x80 set are IN, as in USB. With three or more pipes, the first must
// be a bulk IN and the third a bulk OUT. With two pipes, one bulk IN and one bulk OUT are taken in
// either order. A single pipe, an interrupt pipe, or pipes all in one direction give no choice.
TEST(WinUsbPipesTest, TheConsolePipesAreTakenByPosition) {
  constexpr bool kBulk = true;
  struct Case {
    const char* name;
    std::vector<WinUsbPipeInfo> pipes;
    int in, out;  // -1: no console's
  };
  const Case cases[] = {
      {"IN, OUT, OUT", {{kBulk, 0x81, 64}, {kBulk, 0x02, 64}, {kBulk, 0x03, 64}}, 0x81, 0x03},
      {"renumbered", {{kBulk, 0x82, 64}, {kBulk, 0x01, 64}, {kBulk, 0x04, 64}}, 0x82, 0x04},
      {"four pipes",
       {{kBulk, 0x81, 64}, {kBulk, 0x82, 64}, {kBulk, 0x03, 64}, {kBulk, 0x84, 64}},
       0x81,
       0x03},
      {"two, OUT first", {{kBulk, 0x03, 64}, {kBulk, 0x84, 64}}, 0x84, 0x03},
      {"third is IN", {{kBulk, 0x81, 64}, {kBulk, 0x02, 64}, {kBulk, 0x83, 64}}, -1, -1},
      {"first is OUT", {{kBulk, 0x01, 64}, {kBulk, 0x82, 64}, {kBulk, 0x03, 64}}, -1, -1},
      {"interrupt IN", {{false, 0x81, 64}, {kBulk, 0x02, 64}}, -1, -1},
      {"two OUT", {{kBulk, 0x01, 64}, {kBulk, 0x02, 64}}, -1, -1},
      {"one", {{kBulk, 0x81, 64}}, -1, -1},
  };
  for (const Case& c : cases) {
    const auto chosen = ChooseConsolePipes(0, c.pipes);
    ASSERT_EQ(chosen.has_value(), c.in >= 0) << c.name;
    if (chosen) {
      EXPECT_EQ(chosen->inAddress, c.in) << c.name;
      EXPECT_EQ(chosen->outAddress, c.out) << c.name;
    }
  }
}

// The IDs are read from an instance ID or an interface path, in either case. Each must be exactly
// four hex digits: "12G9" and "05" are refused, and so is a name with no VID.
TEST(WinUsbPipesTest, TheIdsComeFromTheDeviceName) {
  EXPECT_EQ(UsbIdInDeviceName("USB\\VID_1209&PID_0005\\5&1A2B3C&0&2"), (UsbId{0x1209, 0x0005}));
  EXPECT_EQ(UsbIdInDeviceName("\\\\?\\usb#vid_abcd&pid_12ef&mi_00#7&1#{a5dcbf10}"),
            (UsbId{0xABCD, 0x12EF}));
  EXPECT_FALSE(UsbIdInDeviceName("USB\\ROOT_HUB30\\4&1"));
  EXPECT_FALSE(UsbIdInDeviceName("USB\\VID_12G9&PID_0005"));
  EXPECT_FALSE(UsbIdInDeviceName("USB\\VID_1209&PID_05"));
}

// Collects, in order, every line the transport reports, so a test can compare the whole text.
struct Lines {
  std::string text;
  DiagnosticLines::Sink Sink() {
    // The sink captures this, so the Lines object must outlive every transport given the sink.
    return [this](const std::string& line) { text += line; };
  }
};

class WinUsbLinkTest : public ::testing::Test {
 protected:
  // A failed ASSERT here stops the test and leaves controls_ null, which TearDown checks before
  // using it.
  void SetUp() override {
    controls_ = test::LoadedWinUsbDouble();
    ASSERT_NE(controls_, nullptr)
        << "winusb.dll is not the test double beside this program (WINEDLLOVERRIDES=winusb=n)";
    controls_->setLayout(static_cast<int>(WinUsbDoubleLayout::kThreePipes));
  }
  // Restores the three-pipe layout and releases any hold on OUT pipe 0x03, so the next test starts
  // with a console that reads.
  void TearDown() override {
    if (controls_ != nullptr) {
      controls_->setLayout(static_cast<int>(WinUsbDoubleLayout::kThreePipes));
      controls_->hold(0x03, 0);
    }
  }
  // Each call makes a fresh SearchTransport that can find only the double's device in this
  // console's directory; `second` scales every time-out.
  std::unique_ptr<LinkSession> Session(std::chrono::milliseconds second = 1000ms) {
    auto transport = std::make_shared<SearchTransport>(
        std::vector<std::shared_ptr<DeviceSearch>>{test::WinUsbDoubleSearch(console_.DeviceDir())},
        lines_.Sink());
    return std::make_unique<LinkSession>(transport, LinkTiming{second});
  }

  const test::WinUsbDoubleControls* controls_ = nullptr;
  test::EmulatedConsole console_;
  Lines lines_;
};

TEST_F(WinUsbLinkTest, ThePipesAreFoundAtTheDriversPositions) {
  struct Case {
    WinUsbDoubleLayout layout;
    const char* line;  // empty: the interface is no console's
    unsigned char out;
  };
  const Case cases[] = {
      {WinUsbDoubleLayout::kThreePipes,
       "Interface 0: PIPE00 is endpoint 0x81, PIPE02 is endpoint 0x03\n", 0x03},
      {WinUsbDoubleLayout::kRenumbered,
       "Interface 0: PIPE00 is endpoint 0x82, PIPE02 is endpoint 0x04\n", 0x04},
      {WinUsbDoubleLayout::kTwoPipes,
       "Interface 0: PIPE00 is endpoint 0x84, PIPE02 is endpoint 0x03\n", 0x03},
      {WinUsbDoubleLayout::kInterrupt, "", 0},
  };
  // The interface path is the same for every layout, so it is read once before the loop.
  const std::string path = test::WinUsbDoubleDevice(console_.DeviceDir()).interfacePaths.front();
  for (const Case& c : cases) {
    controls_->setLayout(static_cast<int>(c.layout));
    // The text is cleared so that each layout's lines start at offset 0 for the substr checks.
    lines_.text.clear();
    auto session = Session();
    // In the interrupt layout the open fails: the text before "Failed to GetUsbDeviceFileName" is
    // just the attempt and its failure.
    if (std::string(c.line).empty()) {
      EXPECT_EQ(session->Connect(), status::kOpenPortFailed);
      EXPECT_EQ(lines_.text.substr(0, lines_.text.find("Failed to GetUsbDeviceFileName\n")),
                "Attempting to open " + path + "\nFAILED to open " + path + "\n");
      continue;
    }
    ASSERT_EQ(session->Connect(), status::kOk) << c.line;
    // The end is the second newline plus one, so the compared text is "Attempting to open
    // <path>\n" followed by the pipe line.
    EXPECT_EQ(lines_.text.substr(0, lines_.text.find('\n', lines_.text.find('\n') + 1) + 1),
              "Attempting to open " + path + "\n" + c.line);
    // The OUT pipe is opened under the name PIPE02.
    EXPECT_NE(
        lines_.text.find("completeDeviceName = (" + path + "\\PIPE02)\nOpened successfully.\n"),
        std::string::npos);
    std::uint32_t total = 0, used = 0, free = 0;
    EXPECT_EQ(session->QueryDiskInfo(total, used, free), status::kOk) << c.line;
    // 16 MiB is ConsoleOptions' default card size.
    EXPECT_EQ(total, 16u * 1024 * 1024);
    // The console's 5 s to take a packet is the OUT pipe's time-out.
    EXPECT_EQ(controls_->pipeTimeout(c.out), WinUsbConsoleDevice::kWriteTimeoutMs);
  }
}

TEST_F(WinUsbLinkTest, AStalledPipeFailsOneCommandAndIsReset) {
  auto session = Session();
  ASSERT_EQ(session->Connect(), status::kOk);
  std::uint32_t total = 0, used = 0, free = 0;
  // Each pass halts one pipe, IN 0x81 and then OUT 0x03: exactly one command must fail with a
  // negative status, and the pipe's reset count must grow.
  for (const unsigned char pipe : {0x81, 0x03}) {
    const unsigned resets = controls_->resets(pipe);
    controls_->halt(pipe);
    EXPECT_LT(session->QueryDiskInfo(total, used, free), 0) << int{pipe};
    EXPECT_GT(controls_->resets(pipe), resets) << int{pipe};
    // The halt is cleared, and no reply of the failed command answers the next.
    total = 0;
    ASSERT_EQ(session->QueryDiskInfo(total, used, free), status::kOk) << int{pipe};
    EXPECT_EQ(total, 16u * 1024 * 1024);
    // A folder listing also succeeds, showing that the later exchanges stay in step.
    EntryList entries;
    EXPECT_EQ(session->ListFolder(entries, "zq:\\", ListMode::Full), status::kOk) << int{pipe};
  }
}

TEST_F(WinUsbLinkTest, AReplyAfterItsTimeOutNeverAnswersALaterCommand) {
  // The console is scripted to answer the disk-info command late; the 400 ms sleep below matches
  // the 400 given here.
  console_.Console().AddFault(emu::Fault::Late(wire::cmd::kDiskInfo, 0, 400));
  auto session = Session();
  ASSERT_EQ(session->Connect(), status::kOk);
  session->SetTiming(LinkTiming{20ms});  // the 5 s reply wait lasts 100 ms
  std::uint32_t total = 0, used = 0, free = 0;
  EXPECT_EQ(session->QueryDiskInfo(total, used, free), status::kTimedOut);
  session->SetTiming(LinkTiming{1000ms});
  std::array<std::uint8_t, wire::kIdentificationSize> id{};
  // A different command made while the late reply is pending must get its own reply; the firmware
  // major 2 is ConsoleOptions' default.
  ASSERT_EQ(session->Query(2, id), status::kOk);
  EXPECT_EQ(id[wire::kFirmwareMajorOffset], 2);
  std::this_thread::sleep_for(400ms);  // the late reply has been sent meanwhile
  // Once the late reply has arrived, disk info must still get its own answer, the 16 MiB card.
  ASSERT_EQ(session->QueryDiskInfo(total, used, free), status::kOk);
  EXPECT_EQ(total, 16u * 1024 * 1024);
  EntryList entries;
  EXPECT_EQ(session->ListFolder(entries, "zq:\\", ListMode::Full), status::kOk);
}

TEST_F(WinUsbLinkTest, APacketTheConsoleDoesNotTakeTimesOutAtTheOutPipesLimit) {
  // The reply wait (10 s here) is longer than the OUT pipe's 5 s: the
  // command ends at the pipe's limit.
  auto session = Session(2000ms);
  ASSERT_EQ(session->Connect(), status::kOk);
  // The console stops taking packets on OUT pipe 0x03.
  controls_->hold(0x03, 1);
  std::uint32_t total = 0, used = 0, free = 0;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(session->QueryDiskInfo(total, used, free), status::kTimedOut);
  const auto waited = std::chrono::steady_clock::now() - start;
  // With the 5 s limit, the command must take at least 4.9 s and less than 8 s, well before the 10
  // s reply wait.
  EXPECT_GE(waited, std::chrono::milliseconds(WinUsbConsoleDevice::kWriteTimeoutMs) - 100ms);
  EXPECT_LT(waited, 8s);
  // A console that reads again answers the next command, in a fresh session.
  controls_->hold(0x03, 0);
  ASSERT_EQ(session->QueryDiskInfo(total, used, free), status::kOk);
  EXPECT_EQ(total, 16u * 1024 * 1024);
}

TEST_F(WinUsbLinkTest, OnlyADeviceBoundToWinUsbWithAConsoleIdIsOpened) {
  test::EmulatedConsole other;
  WindowsUsbDevice foreign = test::WinUsbDoubleDevice(other.DeviceDir());
  // One device has a foreign ID and the other is bound to usbccgp, so neither passes the search's
  // filter.
  foreign.id = UsbId{0x1234, 0x5678};
  WindowsUsbDevice otherDriver = test::WinUsbDoubleDevice(other.DeviceDir());
  otherDriver.service = "usbccgp";
  WinUsbSearch search(
      [&] {
        return std::vector<WindowsUsbDevice>{foreign, otherDriver};
      },
      {kEmulatorGadgetId});
  const DiagnosticLines lines(lines_.Sink());
  EXPECT_EQ(search.FindDevice(lines), nullptr);
  // The text is empty because rejected devices are skipped before any "Attempting to open" line is
  // written.
  EXPECT_EQ(lines_.text, "");
  // The window's watch and --wait see the same, without opening anything.
  const std::vector<UsbId> ids{kEmulatorGadgetId};
  // WinUsbConsoleListed applies the same filter: only the listing that includes the device bound
  // to WinUSB counts.
  EXPECT_FALSE(WinUsbConsoleListed([&] { return std::vector{foreign, otherDriver}; }, ids));
  const WindowsUsbDevice bound = test::WinUsbDoubleDevice(other.DeviceDir());
  EXPECT_TRUE(WinUsbConsoleListed([&] { return std::vector{foreign, bound}; }, ids));
}

}  // namespace
}  // namespace zq
