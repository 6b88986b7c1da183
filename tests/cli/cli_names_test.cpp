// Names on the card that the command line must not print raw or write to the PC.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/cli_fixture.h"
#include "platform/utf8_path.h"

namespace zq::test {
namespace {

using ::testing::HasSubstr;

class CliNamesTest : public CliTest {};

// A card may list a name holding DEL: shown as its picture, refused as a PC name.
TEST_F(CliNamesTest, AControlByteInAListedNameIsShownAsItsPictureAndNeverWrittenToThePc) {
  StartConsole();
  WriteText(Card() / "GAME" / "X" / "S.BIN", "sss");
  WriteText(Card() / "GAME" / "X" / "Z\x7f.BIN", "zzz");

  const CliRun ls = Cli({"ls", "zq:\\GAME\\X"});
  ASSERT_EQ(ls.exitStatus, 0) << ls.err;
  // One column for the picture: the size column stays in line.
  EXPECT_THAT(ls.out, HasSubstr("FILE  Z\u2421.BIN" + std::string(6 + 2 + 9, ' ') + "3  "));
  EXPECT_EQ(ls.out.find('\x7f'), std::string::npos) << ls.out;

  // S.BIN is copied before the copy stops at the refused name: its line is
  // printed, then the refusal.
  std::filesystem::create_directories(Pc() / "back");
  const CliRun get = Cli({"get", "zq:\\GAME\\X\\", Utf8OfPath(Pc() / "back")});
  EXPECT_EQ(get.exitStatus, 1);
  EXPECT_EQ(get.err,
            "[file 1 of 2, 3 of 6 bytes] S.BIN  3 bytes\n"
            "invalid character in file name\nfile name : zq:\\GAME\\X\\Z\u2421.BIN\n");
  EXPECT_EQ(Tree(Pc() / "back"),
            (std::map<std::string, std::string>{{"X/", ""}, {"X/S.BIN", "sss"}}));
}

}  // namespace
}  // namespace zq::test
