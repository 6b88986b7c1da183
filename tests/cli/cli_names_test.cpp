// Names on the card that the command line must not print raw or write to the
// PC, and card paths it must not create.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/cli_fixture.h"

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
  const CliRun get = Cli({"get", "zq:\\GAME\\X\\", (Pc() / "back").string()});
  EXPECT_EQ(get.exitStatus, 1);
  EXPECT_EQ(get.err,
            "S.BIN  3 bytes\n"
            "invalid character in file name\nfile name : zq:\\GAME\\X\\Z\u2421.BIN\n");
  EXPECT_EQ(Tree(Pc() / "back"),
            (std::map<std::string, std::string>{{"X/", ""}, {"X/S.BIN", "sss"}}));
}

TEST_F(CliNamesTest, CardPathsTheLinkCouldNotNameAgainAreNeverCreated) {
  StartConsole();
  // 27 levels: "zq:\D0000001\...\D0000027", 246 bytes.
  std::filesystem::path host = Card();
  std::string deep = "zq:";
  for (int level = 1; level <= 27; ++level) {
    const std::string name =
        "D" + std::string(level < 10 ? "000000" : "00000") + std::to_string(level);
    host /= name;
    deep += "\\" + name;
  }
  std::filesystem::create_directories(host);
  WriteText(Pc() / "LONGNAME.TXT", "long");

  const CliRun put = Cli({"put", (Pc() / "LONGNAME.TXT").string(), deep});
  EXPECT_EQ(put.exitStatus, 1);
  EXPECT_EQ(put.err, "too long path\nmaximum 254 characters allowed for path\nfile name : " + deep +
                         "\\LONGNAME.TXT\n");
  const CliRun mkdir = Cli({"mkdir", deep + "\\D0000028"});
  EXPECT_EQ(mkdir.exitStatus, 1);
  EXPECT_EQ(mkdir.err, "too long path\nmaximum 254 characters allowed for path\nfolder name : " +
                           deep + "\\D0000028\n");
  EXPECT_EQ(Tree(host), (std::map<std::string, std::string>{}));

  // A folder has no extension on the card: the console refuses it.
  const CliRun period = Cli({"mkdir", "zq:\\GAME\\A.B"});
  EXPECT_EQ(period.exitStatus, 1);
  EXPECT_EQ(period.err, "an error occurred in ZQ61 during process\n");
  EXPECT_FALSE(std::filesystem::exists(Card() / "GAME" / "A.B"));
}

}  // namespace
}  // namespace zq::test
