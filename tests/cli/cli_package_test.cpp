/*
 * Tests the package commands of zq61-cli against a running emulator: installing free and
 * commercial packages, patching with a backup folder, and games, backup and uninstall on programs
 * already on the card. CliPackageTest starts the console in SetUp; CliInstalledTest first writes a
 * small card layout and then calls that SetUp. Refusals are tested by running without --yes on an
 * empty, non-terminal standard input, which answers the question "no", and by comparing the card's
 * Tree before and after.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/cli_fixture.h"
#include "platform/utf8_path.h"
#include "support/package_builder.h"

namespace zq::test {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class CliPackageTest : public CliTest {
 protected:
  // Every test here needs the console, so it is started before each test body; a failed start
  // skips the body.
  void SetUp() override { StartConsole(); }
};

TEST_F(CliPackageTest, InstallsAFreePackageUnderItsRoot) {
  ArchiveBuilder::Package()
      .Title("Hello")
      .Root("zq:\\GAME")
      .Folder("", "HELLO")
      .File("\\HELLO", "DATA.BIN", std::string_view("level data"))
      .File("", "HELLO.ZXE", std::string_view("program"))
      .WriteTo(Pc() / "hello.fpk");
  // A snapshot of the card, used to show that the refused install wrote nothing.
  const auto before = Tree(Card());

  const CliRun refused = Cli({"install", Utf8OfPath(Pc() / "hello.fpk")});
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_EQ(refused.err, "do you want to install 'Hello'? [y/N] no\n");
  EXPECT_EQ(Tree(Card()), before);

  // With --yes the question is printed together with its answer, then one line per file, in the
  // order the package lists them.
  const CliRun run = Cli({"--yes", "install", Utf8OfPath(Pc() / "hello.fpk")});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err,
            "do you want to install 'Hello'? [y/N] yes\n"
            "DATA.BIN  10 bytes\n"
            "HELLO.ZXE  7 bytes\n");
  // The root zq:\GAME plus the package's \HELLO folder gives GAME/HELLO/DATA.BIN; the file with an
  // empty folder lands in the root itself.
  EXPECT_EQ(ReadText(Card() / "GAME" / "HELLO" / "DATA.BIN"), "level data");
  EXPECT_EQ(ReadText(Card() / "GAME" / "HELLO.ZXE"), "program");
}

TEST_F(CliPackageTest, InstallsACommercialPackageAndSaysSo) {
  const Bytes level = ToBytes("track one");
  CommercialBuilder()
      .Title("Race")
      .TargetFolder("zq:\\GAME\\RACE")
      .Zxe("RACE.ZXE", ToBytes("race program"))
      .Zxc("RACE.ZXC", ToBytes("race config"))
      .Folder("zq:\\GAME\\RACE")
      .File("zq:\\GAME\\RACE", "LEVEL.DAT", level)
      .Coding(StreamCoding::kSzddLiteral)
      .WriteTo(Pc() / "RACE.ZPK");

  // --quiet leaves out any per-file lines but keeps the questions and the closing message.
  const CliRun run = Cli({"--yes", "--quiet", "install", Utf8OfPath(Pc() / "RACE.ZPK")});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err,
            "ready to install 'Race'.\ndo you want to progress? [y/N] yes\n"
            "installed successfully\n");
  // RACE.ZXE is expected in GAME itself, while the ZXC file and the data file go to the target
  // folder GAME\RACE.
  EXPECT_EQ(ReadText(Card() / "GAME" / "RACE.ZXE"), "race program");
  EXPECT_EQ(ReadText(Card() / "GAME" / "RACE" / "RACE.ZXC"), "race config");
  EXPECT_EQ(ReadText(Card() / "GAME" / "RACE" / "LEVEL.DAT"), "track one");
}

TEST_F(CliPackageTest, AnUnreadablePackageIsReportedAndWritesNothing) {
  WriteText(Pc() / "broken.fpk", "not a package at all");
  const auto before = Tree(Card());
  // Even with --yes, a file that is not a package is refused before anything is written.
  const CliRun run = Cli({"--yes", "install", Utf8OfPath(Pc() / "broken.fpk")});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "invalid file format\n");
  EXPECT_EQ(Tree(Card()), before);
}

TEST_F(CliPackageTest, PatchKeepsEveryReplacedFileInTheBackupFolder) {
  WriteText(Card() / "GAME" / "HELLO.ZXE", "old program");
  WriteText(Card() / "GAME" / "HELLO" / "DATA.BIN", "old data");
  ArchiveBuilder::Patch()
      .Title("Hello 1.1")
      .Root("zq:\\GAME")
      .Folder("", "HELLO")
      .File("\\HELLO", "DATA.BIN", std::string_view("new data"))
      .File("\\HELLO", "EXTRA.BIN", std::string_view("added"))
      .File("", "HELLO.ZXE", std::string_view("new program"))
      .WriteTo(Pc() / "hello.zqt");
  std::filesystem::create_directories(Pc() / "backup");

  // --quiet keeps only the question and its answer: nothing follows it on standard error.
  const CliRun run = Cli(
      {"--yes", "--quiet", "patch", Utf8OfPath(Pc() / "hello.zqt"), Utf8OfPath(Pc() / "backup")});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err, "ready to patch 'Hello 1.1'\ndo you want to progress? [y/N] yes\n");
  EXPECT_EQ(ReadText(Card() / "GAME" / "HELLO.ZXE"), "new program");
  EXPECT_EQ(ReadText(Card() / "GAME" / "HELLO" / "DATA.BIN"), "new data");
  EXPECT_EQ(ReadText(Card() / "GAME" / "HELLO" / "EXTRA.BIN"), "added");
  // Only the two replaced files are backed up, with their old bytes. EXTRA.BIN was new, so nothing
  // of it appears.
  const std::map<std::string, std::string> backup = {
      {"HELLO/", ""}, {"HELLO/DATA.BIN", "old data"}, {"HELLO.ZXE", "old program"}};
  EXPECT_EQ(Tree(Pc() / "backup"), backup);
}

TEST_F(CliPackageTest, PatchWantsAnExistingBackupFolder) {
  ArchiveBuilder::Patch().Title("P").Root("zq:\\GAME").WriteTo(Pc() / "p.zqt");
  const std::string missing = Utf8OfPath(Pc() / "nowhere");
  // The patch itself is valid. Only the missing backup folder makes the run fail, and the message
  // quotes that path as it was given.
  const CliRun run = Cli({"--yes", "patch", Utf8OfPath(Pc() / "p.zqt"), missing});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "failed to open file\nfolder name : " + missing + "\n");
}

class CliInstalledTest : public CliPackageTest {
 protected:
  void SetUp() override {
    // The card files are written before the base SetUp starts the console on them.
    WriteText(Card() / "GAME" / "HELLO.ZXE", "hello program");
    WriteText(Card() / "GAME" / "HELLO" / "SAVE.DAT", "saved game");
    WriteText(Card() / "GAME" / "README.TXT", "not a program");
    WriteText(Card() / "ZQMM" / "tool.fxe", "tool program");
    WriteText(Card() / "ZQMM" / "TOOL" / "CONF.DAT", "tool config");
    CliPackageTest::SetUp();
  }
};

TEST_F(CliInstalledTest, GamesListsTheProgramsSorted) {
  const CliRun run = Cli({"games"});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  // Programs come from both GAME and ZQMM, in sorted order. README.TXT is not listed as a program,
  // and tool.fxe is listed as TOOL.FXE.
  EXPECT_EQ(run.out, "HELLO.ZXE\nTOOL.FXE\n");
}

// The card lists the host folder's tool.fxe as TOOL.FXE, as a FAT card without
// long names does; the copy takes the listed names.
TEST_F(CliInstalledTest, BackupCopiesTheProgramAndItsDataFolder) {
  std::filesystem::create_directories(Pc() / "bk");
  const CliRun run = Cli({"-q", "backup", "TOOL.FXE", Utf8OfPath(Pc() / "bk")});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err, "backed up successfully\n");
  const std::map<std::string, std::string> copied = {
      {"TOOL.FXE", "tool program"}, {"TOOL/", ""}, {"TOOL/CONF.DAT", "tool config"}};
  EXPECT_EQ(Tree(Pc() / "bk"), copied);
}

TEST_F(CliInstalledTest, UninstallAsksThenRemovesTheProgramAndItsData) {
  const auto before = Tree(Card());
  // The lowercase name still names HELLO.ZXE. Without --yes the question gets "no", and the card
  // must be unchanged.
  const CliRun refused = Cli({"uninstall", "hello.zxe"});
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_EQ(refused.err, "do you REALLY want to uninstall this application? [y/N] no\n");
  EXPECT_EQ(Tree(Card()), before);

  const CliRun run = Cli({"--yes", "uninstall", "hello.zxe"});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_THAT(run.err, EndsWith("uninstalled successfully\n"));
  // The program and its data folder go; the other file in GAME and the program in ZQMM stay.
  EXPECT_FALSE(std::filesystem::exists(Card() / "GAME" / "HELLO.ZXE"));
  EXPECT_FALSE(std::filesystem::exists(Card() / "GAME" / "HELLO"));
  EXPECT_TRUE(std::filesystem::exists(Card() / "GAME" / "README.TXT"));
  EXPECT_TRUE(std::filesystem::exists(Card() / "ZQMM" / "tool.fxe"));
}

TEST_F(CliInstalledTest, OnlyAnInstalledProgramCanBeNamed) {
  const auto before = Tree(Card());
  // README.TXT is on the card but is not an installed program, so the command fails with status 1
  // and touches nothing.
  const CliRun run = Cli({"--yes", "uninstall", "README.TXT"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_THAT(run.err, StartsWith("zq61-cli uninstall: no installed program is named README.TXT"));
  EXPECT_EQ(Tree(Card()), before);
}

}  // namespace
}  // namespace zq::test
