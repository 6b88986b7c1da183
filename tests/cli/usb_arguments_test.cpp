/*
 * Checks ParseUsbArguments on the words that follow usb. No words means list. --adopt or --forget
 * with exactly one VVVV:PPPP ID is accepted, its hex read in either case. Anything else returns
 * nullopt with a problem text that names the expected form or quotes the bad ID.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/usb_arguments.h"

namespace zq::cli {
namespace {

using ::testing::HasSubstr;

TEST(UsbArgumentsTest, NothingOrOneIdToAdoptOrForget) {
  using Action = UsbRequest::Action;
  struct Case {
    std::vector<std::string> words;
    std::optional<Action> action;  // nullopt: refused
    UsbId id;
    const char* problem;
  };
  // --list with an ID is refused with the same usage text as a bare --adopt. A trailing comma
  // makes a list, so it is not one ID.
  const Case cases[] = {
      {{}, Action::kList, {}, ""},
      {{"--adopt", "1209:0005"}, Action::kAdopt, {0x1209, 0x0005}, ""},
      {{"--forget", "ABCD:12ef"}, Action::kForget, {0xabcd, 0x12ef}, ""},
      {{"--adopt"}, std::nullopt, {}, "nothing, or --adopt VVVV:PPPP"},
      {{"--list", "1209:0005"}, std::nullopt, {}, "nothing, or --adopt VVVV:PPPP"},
      {{"--adopt", "1209:0005", "1209:0006"}, std::nullopt, {}, "nothing, or --adopt"},
      {{"--adopt", "1209:0005,1209:0006"}, std::nullopt, {}, "\"1209:0005,1209:0006\" is not one"},
      {{"--forget", "1209:0005,"}, std::nullopt, {}, "is not one VVVV:PPPP"},
      {{"--adopt", "zz"}, std::nullopt, {}, "\"zz\" is not one VVVV:PPPP"},
  };
  for (const Case& c : cases) {
    const std::string label = c.words.empty() ? "(none)" : c.words.back();
    std::string problem;
    const std::optional<UsbRequest> request = ParseUsbArguments(c.words, problem);
    // ASSERT ends the loop on a wrong accept or refuse, because the checks below would otherwise
    // read an empty optional.
    ASSERT_EQ(request.has_value(), c.action.has_value()) << label << ": " << problem;
    if (request) {
      EXPECT_EQ(request->action, *c.action) << label;
      EXPECT_EQ(request->id, c.id) << label;
      EXPECT_EQ(problem, "") << label;
    } else {
      EXPECT_THAT(problem, HasSubstr(c.problem)) << label;
    }
  }
}

}  // namespace
}  // namespace zq::cli
