/*
 * Drives SearchTransport with fake device searches to pin the order in which searches are tried
 * and the exact diagnostic text it prints. FakeSearch counts its calls and prints an attempt line,
 * plus a failure line when it finds nothing. Otherwise it hands back a device whose pipe opens or
 * not, and that pipe always reports error 13. Each OrderCase lists which searches succeed, whether
 * the pipe opens, how often the directory search ran and the full expected text.
 */
#include "platform/search_transport.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/transport_choice.h"

namespace zq {
namespace {

// A search that finds (or not) one device whose pipes open (or not).
class FakeSearch final : public DeviceSearch {
 public:
  FakeSearch(std::string name, bool found, bool pipesOpen)
      : name_(std::move(name)), found_(found), pipesOpen_(pipesOpen) {}
  std::unique_ptr<FoundDevice> FindDevice(const DiagnosticLines& lines) override {
    ++searches;
    lines.Print("Attempting to open " + name_ + "\n");
    if (!found_) {
      lines.Print("FAILED to open " + name_ + "\n");
      return nullptr;
    }
    return std::make_unique<Device>(name_, pipesOpen_);
  }
  // Public so the test can check whether the second search was reached.
  int searches = 0;

 private:
  class Device final : public FoundDevice {
   public:
    Device(std::string name, bool open) : name_(std::move(name)), open_(open) {}
    std::string Name() const override { return name_; }
    std::unique_ptr<Endpoint> OpenPipe(std::string_view, int& error) override {
      // Set even when the pipe opens; the expected texts show it printed only when the open fails.
      error = 13;
      return open_ ? std::make_unique<NullEndpoint>() : nullptr;
    }

   private:
    std::string name_;
    bool open_;
  };
  // Every call fails; the test only needs a non-null endpoint to count as opened.
  class NullEndpoint final : public Endpoint {
    IoResult Write(std::span<const std::uint8_t>, std::size_t&, const CancelSignal&) override {
      return IoResult::kFailed;
    }
    IoResult Read(std::span<std::uint8_t>, std::size_t&, const CancelSignal&) override {
      return IoResult::kFailed;
    }
    IoResult TryWrite(std::span<const std::uint8_t>, std::size_t&) override {
      return IoResult::kFailed;
    }
    IoResult TryRead(std::span<std::uint8_t>, std::size_t&) override { return IoResult::kFailed; }
  };
  std::string name_;
  bool found_;
  bool pipesOpen_;
};

struct OrderCase {
  const char* what;
  bool usbFound, dirFound, pipeOpens;
  bool opened;
  int dirSearches;
  std::string lines;
};

TEST(SearchTransportTest, SearchesInOrderAndPrintsTheDriversLinesOnce) {
  const std::string u = "Attempting to open usb 1-1 (1209:0005)\n";
  const std::string uf = "FAILED to open usb 1-1 (1209:0005)\n";
  const std::string d = "Attempting to open /dev/zq61/a\n";
  const std::string df = "FAILED to open /dev/zq61/a\n";
  const std::vector<OrderCase> cases = {
      {"USB first", true, true, true, true, 0,
       u + "completeDeviceName = (usb 1-1 (1209:0005)/PIPE00)\nOpened successfully.\n"},
      {"then the directory", false, true, true, true, 1,
       u + uf + d + "completeDeviceName = (/dev/zq61/a/PIPE00)\nOpened successfully.\n"},
      {"neither: one line for both", false, false, true, false, 1,
       u + uf + d + df + "Failed to GetUsbDeviceFileName\n"},
      {"found, the pipe does not open", true, true, false, false, 0,
       u + "completeDeviceName = (usb 1-1 (1209:0005)/PIPE00)\n"
           "Failed to open (usb 1-1 (1209:0005)/PIPE00) = 13"},
  };
  // Each case gets fresh searches, so counts and lines start from zero.
  for (const OrderCase& c : cases) {
    auto usb = std::make_shared<FakeSearch>("usb 1-1 (1209:0005)", c.usbFound, c.pipeOpens);
    auto dir = std::make_shared<FakeSearch>("/dev/zq61/a", c.dirFound, c.pipeOpens);
    std::string lines;
    SearchTransport transport({usb, dir}, [&](const std::string& line) { lines += line; });
    EXPECT_EQ(transport.OpenPipe("PIPE00") != nullptr, c.opened) << c.what;
    // dirSearches is 0 whenever USB finds a device, even one whose pipe then fails: the directory
    // is not consulted after a found device.
    EXPECT_EQ(dir->searches, c.dirSearches) << c.what;
    EXPECT_EQ(lines, c.lines) << c.what;
    lines.clear();
    // With diagnostics off, a second open must print nothing, whatever the first outcome was.
    transport.SetDiagnostics(false);
    transport.OpenPipe("PIPE02");
    EXPECT_EQ(lines, "") << c.what;
  }
}

TEST(SearchTransportTest, TransportChoiceWords) {
  EXPECT_EQ(ParseTransportChoice("usb"), TransportChoice::kUsb);
  EXPECT_EQ(ParseTransportChoice("dir"), TransportChoice::kDirectory);
  // Matching is exact and case-sensitive; anything other than "usb" or "dir", including empty
  // text, falls back to trying USB then the directory.
  for (const char* other : {"", "USB", "both", "usb,dir"}) {
    EXPECT_EQ(ParseTransportChoice(other), TransportChoice::kUsbThenDirectory) << other;
  }
}

}  // namespace
}  // namespace zq
