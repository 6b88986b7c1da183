/*
 * Checks the emulator's command-line parsing. ParseEmulatorOptions turns an argument list into
 * options, or returns nothing and puts a reason in its error string. EmulatorUsage must mention
 * every option. ParseFault reads a fault text of colon-separated fields into a Fault. One test
 * gives every option at once and reads each back, one runs rejected argument lists and the help
 * request, and one walks a table of fault texts with the kind, command, reply and value each
 * should yield.
 */
#include "emulator/emulator_options.h"

#include <gtest/gtest.h>

namespace zq::emu {
namespace {

TEST(EmulatorOptionsTest, EveryOptionIsRead) {
  std::string error;
  const auto o =
      ParseEmulatorOptions({"--card", "/c", "--size", "8", "--firmware", "1.4", "--unformatted",
                            "--speed", "300", "--device-dir", "/d", "--verbose"},
                           error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->console.card, "/c");
  EXPECT_EQ(o->console.sizeMiB, 8u);
  EXPECT_EQ(o->console.firmwareMajor, 1);
  EXPECT_EQ(o->console.firmwareMinor, 4);
  EXPECT_TRUE(o->console.unformatted);
  EXPECT_EQ(o->console.speedKiBPerSecond, 300u);
  EXPECT_EQ(o->console.deviceDir, "/d");
  EXPECT_TRUE(o->verbose);
  EXPECT_FALSE(o->help);
}

TEST(EmulatorOptionsTest, WrongArgumentsAreRefusedWithAReason) {
  // Each list breaks one rule: no --card at all, --card without its value, a size of 5 or x, a
  // firmware with no minor part or a minor of 300, a speed of 0, an unknown option, or a fault
  // with too few fields.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"--card"},
                                             {"--card", "/c", "--size", "5"},
                                             {"--card", "/c", "--size", "x"},
                                             {"--card", "/c", "--firmware", "2"},
                                             {"--card", "/c", "--firmware", "1.300"},
                                             {"--card", "/c", "--speed", "0"},
                                             {"--card", "/c", "--bogus"},
                                             {"--card", "/c", "--fault", "no-reply:0x20"}}) {
    std::string error;
    EXPECT_FALSE(ParseEmulatorOptions(args, error));
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  // --help alone is accepted even without --card, and it sets help instead of failing.
  const auto help = ParseEmulatorOptions({"--help"}, error);
  ASSERT_TRUE(help);
  EXPECT_TRUE(help->help);
  // The usage text must name each of these options, so a new option has to appear in EmulatorUsage
  // too.
  for (const char* option : {"--card", "--size", "--firmware", "--unformatted", "--speed",
                             "--device-dir", "--fault", "--verbose", "--help"}) {
    EXPECT_NE(EmulatorUsage().find(option), std::string::npos) << option;
  }
}

TEST(EmulatorOptionsTest, FaultTextsAreReadOrRefused) {
  struct Case {
    const char* text;
    bool ok;
    // These defaults let a refused case give only its text and false.
    Fault::Kind kind = Fault::Kind::kNoReply;
    std::uint8_t command = 0;
    int reply = 0;
    std::uint8_t value = 0;  // length or code
  };
  // no-reply, stall-in and stall-out take a command and a reply; short, code and late add a fourth
  // field. For example, short:0x70:1:4 gives command 0x70, reply 1 and length 4. A missing or
  // extra field, a command above 0xFF, a length of 256, an unknown kind, a non-number reply or an
  // empty text is refused.
  const Case cases[] = {
      {"no-reply:0x20:0", true, Fault::Kind::kNoReply, 0x20, 0},
      {"short:0x70:1:4", true, Fault::Kind::kShortReply, 0x70, 1, 4},
      {"code:0x95:2:0xFF", true, Fault::Kind::kReplyCode, 0x95, 2, 0xFF},
      {"short:0x20:0:0", true, Fault::Kind::kShortReply, 0x20, 0, 0},
      {"no-reply:0x20", false},
      {"no-reply:0x20:0:1", false},
      {"short:0x20:0", false},
      {"code:0x100:0:1", false},
      {"short:0x20:0:256", false},
      {"slow:0x20:0:1", false},
      {"late:0x20:0:15", true, Fault::Kind::kLate, 0x20, 0},
      {"stall-in:0x20:0", true, Fault::Kind::kStallIn, 0x20, 0},
      {"stall-out:0xD0:1", true, Fault::Kind::kStallOut, 0xD0, 1},
      {"stall-in:0x20:0:1", false},
      {"code:0x20:x:1", false},
      {"", false},
  };
  for (const Case& c : cases) {
    const auto f = ParseFault(c.text);
    // An unexpected acceptance or refusal ends the test here, so the field checks below only run
    // on a parsed fault.
    ASSERT_EQ(f.has_value(), c.ok) << c.text;
    if (!f) {
      continue;
    }
    EXPECT_EQ(f->kind, c.kind) << c.text;
    EXPECT_EQ(f->command, c.command) << c.text;
    EXPECT_EQ(f->reply, c.reply) << c.text;
    if (c.kind == Fault::Kind::kLate) {
      // A late fault's fourth field is stored in length, scaled by 100, so 15 becomes 1500; its
      // code is not checked.
      EXPECT_EQ(f->length, 1500u) << c.text;  // tenths of a second
      continue;
    }
    // For short the fourth field lands in length, for code in code; the other kinds expect the
    // Case default of 0 in code.
    EXPECT_EQ(c.kind == Fault::Kind::kShortReply ? f->length : f->code, c.value) << c.text;
  }
}

}  // namespace
}  // namespace zq::emu
