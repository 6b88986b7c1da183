// The search through the console driver's device interfaces: its steps
// scripted (which interfaces the system lists, which details it refuses,
// which open), its lines exact; and the real SetupAPI, which under Wine
// lists no console.
#include "platform/windows/setupapi_search.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "link/link_session.h"
#include "platform/console_presence.h"
#include "platform/device_directory.h"
#include "platform/search_transport.h"
#include "platform/transport_choice.h"
#include "platform/windows/scripted_enumeration.h"
#include "platform/windows/test_pipe.h"

namespace zq {
namespace {

using Step = InterfaceEnumeration::Step;
using test::ScriptedEnumeration;
using test::ScriptedInterface;

// One scripted search: the interfaces listed, the paths expected to be probed in order, whether a
// pipe opens and the exact log; "<B>" marks the test's openable pipe prefix, filled in on each
// run.
struct SearchCase {
  const char* what;
  std::vector<ScriptedInterface> interfaces;
  std::vector<const char*> probed;  // "B" stands for the device that opens
  bool opened;
  std::string lines;  // "B" likewise
};

// Replaces each "<B>" placeholder with the prefix, searching again from the start of the text
// after each replacement.
std::string WithDevice(std::string text, const std::string& device) {
  for (std::size_t at; (at = text.find("<B>")) != std::string::npos;) {
    text.replace(at, 3, device);
  }
  return text;
}

TEST(SetupApiSearchTest, InterfacesAreTriedInOrderWithTheDriversLines) {
  // The device that opens is a named pipe of the test: its PIPE00 opens.
  const std::string b = test::UniquePipePrefix();
  // A device path the script marks as not opening in the cases where it is reached.
  const std::string a = "\\\\?\\usb#vid_1209&pid_0005#5&1#{00873fdf-61a8-11d1-aa5e-00c04fb1728b}";
  const std::string opened =
      "Attempting to open <B>\ncompleteDeviceName = (<B>\\PIPE00)\nOpened successfully.\n";
  const std::vector<SearchCase> cases = {
      {"the first does not open, the second does",
       {{Step::kFound, a, false}, {Step::kFound, "<B>", true}},
       {a.c_str(), "<B>"},
       true,
       "Attempting to open " + a + "\nFAILED to open " + a + "\n" + opened},
      {"a refused detail skips the interface",
       {{Step::kFound, std::nullopt, true}, {Step::kFound, "<B>", true}},
       {"<B>"},
       true,
       opened},
      {"a failed enumeration skips the index",
       {{Step::kFailed, a, true}, {Step::kFound, "<B>", true}},
       {"<B>"},
       true,
       opened},
      {"none listed", {}, {}, false, "Failed to GetUsbDeviceFileName\n"},
      {"none opens",
       {{Step::kFound, a, false}},
       {a.c_str()},
       false,
       "Attempting to open " + a + "\nFAILED to open " + a + "\nFailed to GetUsbDeviceFileName\n"},
      {"the first that opens ends the search",
       {{Step::kFound, "<B>", true}, {Step::kFound, a, true}},
       {"<B>"},
       true,
       opened},
  };
  // A fresh pipe serves the PIPE00 of <B> for each case, so the transport has something real to
  // open once the script's probe succeeds.
  for (const SearchCase& c : cases) {
    test::TestPipe pipe(b + "\\PIPE00");
    ASSERT_TRUE(pipe.Valid());
    // The script is copied and its placeholders filled in, so the shared case table stays
    // untouched.
    std::vector<ScriptedInterface> script = c.interfaces;
    for (ScriptedInterface& i : script) {
      if (i.path) {
        i.path = WithDevice(*i.path, b);
      }
    }
    std::vector<std::string> probed;
    // The factory makes a new enumeration on each call, and all of them append to the same probed
    // list.
    auto search = std::make_shared<SetupApiSearch>(
        [&] { return std::make_unique<ScriptedEnumeration>(script, probed); });
    std::string lines;
    SearchTransport transport({search}, [&](const std::string& line) { lines += line; });
    // The expected lines show that a refused detail or a failed enumeration prints nothing, a
    // failed probe prints an attempt line and a failure line, and only a search that finds nothing
    // at all adds the closing failure line.
    EXPECT_EQ(transport.OpenPipe(kConsoleToHostPipe) != nullptr, c.opened) << c.what;
    EXPECT_EQ(lines, WithDevice(c.lines, b)) << c.what;
    std::vector<std::string> expected;
    for (const char* p : c.probed) {
      expected.push_back(WithDevice(p, b));
    }
    EXPECT_EQ(probed, expected) << c.what;
  }
}

// Here the probe succeeds but nothing serves the pipe, so the log ends with the pipe path and the
// system's not-found code, with no newline after it.
TEST(SetupApiSearchTest, AFoundDeviceWhosePipeDoesNotOpenSaysTheSystemsError) {
  const std::string gone = test::UniquePipePrefix();  // nothing serves it
  std::vector<std::string> probed;
  auto search = std::make_shared<SetupApiSearch>([&] {
    return std::make_unique<ScriptedEnumeration>(
        std::vector<ScriptedInterface>{{Step::kFound, gone, true}}, probed);
  });
  std::string lines;
  SearchTransport transport({search}, [&](const std::string& line) { lines += line; });
  EXPECT_EQ(transport.OpenPipe(kHostToConsolePipe), nullptr);
  EXPECT_EQ(lines, "Attempting to open " + gone + "\ncompleteDeviceName = (" + gone +
                       "\\PIPE02)\nFailed to open (" + gone +
                       "\\PIPE02) = " + std::to_string(ERROR_FILE_NOT_FOUND));
}

TEST(SetupApiSearchTest, NoSetAndEndlessFailuresFindNothing) {
  // A factory that returns no enumeration makes the search find nothing and print nothing.
  SetupApiSearch noSet([] { return std::unique_ptr<InterfaceEnumeration>(); });
  std::string lines;
  const DiagnosticLines sink([&](const std::string& line) { lines += line; });
  EXPECT_EQ(noSet.FindDevice(sink), nullptr);

  // A system that fails every index without ever saying there are no more:
  // the search gives up instead of hanging.
  class AlwaysFailing final : public InterfaceEnumeration {
   public:
    explicit AlwaysFailing(unsigned& calls) : calls_(calls) {}
    Step Enumerate(unsigned) override {
      ++calls_;
      return Step::kFailed;
    }
    std::optional<std::string> DevicePath() override { return "x"; }
    bool Probe(const std::string&) override { return true; }

   private:
    unsigned& calls_;
  };
  unsigned calls = 0;
  SetupApiSearch failing([&] { return std::make_unique<AlwaysFailing>(calls); });
  EXPECT_EQ(failing.FindDevice(sink), nullptr);
  // The search asks for exactly kIndexLimit indexes before giving up, and failed indexes print no
  // lines.
  EXPECT_EQ(calls, SetupApiSearch::kIndexLimit);
  EXPECT_EQ(lines, "");
}

// Uses the real enumeration factory and the default search; its expectations hold only on a system
// with no console driver.
TEST(SetupApiSearchTest, TheSystemListsNoConsoleHere) {
  // Wine has no console driver: the class's set is empty.
  auto system = SystemInterfaceEnumeration();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->Enumerate(0), Step::kNoMoreItems);

  std::string lines;
  SearchTransport transport({std::make_shared<SetupApiSearch>()},
                            [&](const std::string& line) { lines += line; });
  EXPECT_EQ(transport.OpenPipe(kConsoleToHostPipe), nullptr);
  // With no interface found, the single failure line is all that is printed, and presence reports
  // false.
  EXPECT_EQ(lines, "Failed to GetUsbDeviceFileName\n");
  EXPECT_FALSE(DriverConsolePresent());

  // The programs' transport kept to the driver: "failed to open USB port".
  LinkSession link(
      MakeConsoleTransport(TransportChoice::kUsb, [](const std::string&) {}).transport);
  // The USB-only choice has no directory fallback, so connecting fails with the port-open status.
  EXPECT_EQ(link.Connect(), status::kOpenPortFailed);
}

}  // namespace
}  // namespace zq
