// What the Windows build of zq61-cli does its own way: words and names
// arrive as UTF-8 whatever the ANSI code page, settings go under %APPDATA%,
// and the commands of the Linux build alone are not offered.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/cli_fixture.h"
#include "platform/user_folders.h"
#include "platform/utf8_path.h"
#include "platform/windows/wide_text.h"
#include "support/mp3_builder.h"

namespace zq::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class CliWindowsTest : public CliTest {};

const std::string kKorean = "\xEA\xB0\x80\xEB\x82\x98";      // 가나
const std::string kSongs = "\xEB\x85\xB8\xEB\x9E\x98";       // 노래
const std::string kSpring = "\xEB\xB4\x84";                  // 봄
const std::string kNotInCp949 = "\xE0\xB8\x81\xE2\x82\xAC";  // Thai ko kai and €: no CP949 form

TEST_F(CliWindowsTest, KoreanArgumentsReachTheCommandAsUtf8) {
  // Korean has a form in the Korean code page, the rest not: both come whole.
  for (const std::string& word : {kKorean, "x-" + kNotInCp949}) {
    const CliRun run = Cli({word});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_THAT(run.err, HasSubstr("zq61-cli: unknown command " + word + "\n"));
  }
  const CliRun option = Cli({"mp3", "send", "a.mp3", "--genre", kKorean});
  EXPECT_EQ(option.exitStatus, 2);
  EXPECT_THAT(option.err, HasSubstr("unknown genre " + kKorean + "\n"));
}

TEST_F(CliWindowsTest, APcFileInAKoreanFolderIsFoundAndRead) {
  const auto folder = Pc() / PathFromUtf8(kSongs);
  const auto file = folder / PathFromUtf8(kSpring + ".mp3");
  std::filesystem::create_directories(folder);
  Mp3Builder().Audio(2000).Id3v1({"Title", "Artist", "Album", "2001", "note", 17}).WriteTo(file);
  const CliRun show = Cli({"mp3", "show", Utf8OfPath(file)});
  EXPECT_EQ(show.exitStatus, 0) << show.err;
  EXPECT_THAT(show.out, HasSubstr(kSongs + "/" + kSpring + ".mp3\n"));
  EXPECT_THAT(show.out, HasSubstr("title:     Title\n"));
  EXPECT_THAT(show.out, HasSubstr("genre:     17 Rock\n"));

  // A Korean name that is not there is named as given.
  const CliRun missing = Cli({"put", Utf8OfPath(folder / PathFromUtf8(kKorean)), "zq:\\"});
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_THAT(missing.err, HasSubstr(kKorean + "\n"));
}

TEST_F(CliWindowsTest, HelpListsNoCommandOfTheLinuxBuild) {
  const CliRun help = Cli({"--help"});
  EXPECT_EQ(help.exitStatus, 0);
  for (const char* linuxOnly : {"  mount", "  umount", "FUSE", "XDG_", "SIGTERM", "udev"}) {
    EXPECT_THAT(help.out, Not(HasSubstr(linuxOnly)));
  }
  EXPECT_THAT(help.out, HasSubstr("mp3 send FILE..."));
  EXPECT_THAT(help.out, HasSubstr("%LOCALAPPDATA%\\ZQ61"));
  EXPECT_THAT(help.out, HasSubstr("130 or 143"));
  // The USB devices with a console's ID: none reaches a program under Wine.
  const CliRun usb = Cli({"usb"});
  EXPECT_EQ(usb.exitStatus, 0) << usb.err;
  EXPECT_EQ(usb.out, "console IDs: 1209:0005\nno USB device has a console ID\n");
  for (const char* command : {"mount", "umount"}) {
    const CliRun run = Cli({command, "--help"});
    EXPECT_EQ(run.exitStatus, 2) << command;
    EXPECT_THAT(run.err, HasSubstr(std::string("unknown command ") + command + "\n"));
  }
}

// The variables the folders come from, put back when the test ends.
class SavedVariables {
 public:
  SavedVariables() {
    for (const wchar_t* name : {L"APPDATA", L"USERPROFILE"}) {
      saved_.emplace_back(Utf8OfWide(name), EnvironmentUtf8(name));
    }
  }
  ~SavedVariables() {
    for (const auto& [name, value] : saved_) {
      SetTestEnvironment(name, value);
    }
  }

 private:
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST(WindowsFoldersTest, SettingsLandUnderAppDataAndHomeIsTheProfile) {
  SavedVariables saved;
  const std::string appData = "C:\\users\\" + kKorean + "\\AppData\\Roaming";
  const std::string profile = "C:\\users\\" + kKorean;
  SetTestEnvironment("APPDATA", appData);
  SetTestEnvironment("USERPROFILE", profile);
  EXPECT_EQ(Utf8OfPath(SettingsFolder()), appData + "\\ZQ61 Program");
  EXPECT_EQ(Utf8OfPath(HomeFolder()), profile);
  // Without %APPDATA%: its usual place in the profile.
  SetTestEnvironment("APPDATA", "");
  EXPECT_EQ(Utf8OfPath(SettingsFolder()), profile + "\\AppData\\Roaming\\ZQ61 Program");
  // Without a profile either: the system drive's root stands for home.
  SetTestEnvironment("USERPROFILE", "");
  EXPECT_EQ(HomeFolder(), HomeFolder().root_path());
  EXPECT_FALSE(HomeFolder().empty());
}

TEST(WindowsFoldersTest, TheExecutablesFolderHoldsThisProgram) {
  const auto folder = ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(std::filesystem::exists(folder / "cli_tests.exe")) << Utf8OfPath(folder);
}

}  // namespace
}  // namespace zq::test
