// zq61-cli.exe against zq61-emu.exe, both built for Windows and run under
// Wine as a person on Windows runs them: the emulator serves a card kept in a
// Windows folder over named pipes, the command line finds it through its
// announcement and moves files both ways.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "cli/cli_fixture.h"
#include "platform/utf8_path.h"
#include "support/package_builder.h"

namespace zq::test {
namespace {

using ::testing::HasSubstr;

std::string Random(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    c = static_cast<char>(random() & 0xFF);
  }
  return bytes;
}

class WindowsEndToEnd : public CliTest {};

// Wine has no console driver: SetupAPI lists no device, the device folder
// is empty, and the command says what the console driver's search said.
TEST_F(WindowsEndToEnd, WithoutAConsoleInfoFailsToOpenTheUsbPort) {
  const CliRun info = Cli({"info"});
  EXPECT_EQ(info.exitStatus, 1);
  EXPECT_THAT(info.err, HasSubstr("failed to open USB port"));
}

TEST_F(WindowsEndToEnd, InfoAndLsAnswerThroughTheNamedPipes) {
  StartConsole({"--size", "32"});
  const CliRun info = Cli({"info"});
  EXPECT_EQ(info.exitStatus, 0) << info.err;
  EXPECT_THAT(info.out, HasSubstr("firmware:       2.0\n"));
  EXPECT_THAT(info.out, HasSubstr("total:          33554432 bytes (32768 KB)\n"));
  const CliRun ls = Cli({"ls", "zq:\\"});
  EXPECT_EQ(ls.exitStatus, 0) << ls.err;
  for (const char* folder : {"GAME", "MP3", "ZQETC", "ZQMM", "ZQSYS"}) {
    EXPECT_THAT(ls.out, HasSubstr(folder));
  }
}

// Ctrl-C ends the emulator, which takes its announcement away with it.
TEST_F(WindowsEndToEnd, CtrlCEndsTheEmulatorAndRemovesItsAnnouncement) {
  std::filesystem::create_directories(Card());
  {
    EmulatorProcess emulator(Card(), Devices());
    ASSERT_TRUE(emulator.Ready());
    EXPECT_FALSE(std::filesystem::is_empty(Devices()));
  }  // Ctrl-C; killed only when it has not ended within 5 s
  EXPECT_TRUE(std::filesystem::is_empty(Devices()));
}

// A megabyte both ways, and a folder whose PC name and card name are Korean:
// the names go from UTF-16 arguments through UTF-8 to code page 949 and back.
TEST_F(WindowsEndToEnd, PutAndGetGiveByteEqualFilesUnderKoreanNames) {
  StartConsole();
  WriteText(Pc() / "BIG.BIN", Random(1 << 20, 1));
  const std::filesystem::path korean = Pc() / PathFromUtf8("노래");
  WriteText(korean / PathFromUtf8("가사.TXT"), "words\n");
  WriteText(korean / "TRACK01.MP3", Random(70000, 2));
  const auto original = Tree(Pc());

  const CliRun put = Cli({"put", Utf8OfPath(Pc() / "BIG.BIN"), Utf8OfPath(korean), "zq:\\MP3"});
  ASSERT_EQ(put.exitStatus, 0) << put.err;
  const CliRun ls = Cli({"ls", "zq:\\MP3"});
  EXPECT_THAT(ls.out, HasSubstr("노래")) << ls.out;

  const std::filesystem::path back = Pc() / "BACK";
  std::filesystem::create_directories(back);
  const CliRun get = Cli({"get", "zq:\\MP3\\BIG.BIN", "zq:\\MP3\\노래\\", Utf8OfPath(back)});
  ASSERT_EQ(get.exitStatus, 0) << get.err;
  auto copied = Tree(back);
  EXPECT_EQ(copied.at("BIG.BIN"), original.at("BIG.BIN"));
  EXPECT_EQ(copied.at("노래/가사.TXT"), "words\n");
  EXPECT_EQ(copied.at("노래/TRACK01.MP3"), original.at("노래/TRACK01.MP3"));
}

// A commercial package whose stream the compress tool made: the Windows
// build expands it with its own reader and installs every file.
TEST_F(WindowsEndToEnd, InstallOfAPackageMadeWithTheCompressTool) {
  if (!HasMsCompress()) {
    GTEST_SKIP() << "mscompress is not installed";
  }
  StartConsole();
  CommercialBuilder()
      .Title("Z Demo")
      .TargetFolder("zq:\\game\\ZDEMO")
      .Zxe("ZDEMO.ZXE", ToBytes("zxe program"))
      .Zxc("ZDEMO.ZXC", ToBytes("zxc code"))
      .Folder("zq:\\game\\ZDEMO")
      .EndMarker()
      .Folder("zq:\\game\\ZDEMO\\MAPS")
      .File("zq:\\game\\ZDEMO\\MAPS", "WORLD.MAP", Bytes(5000, 0x33))
      .Coding(StreamCoding::kMsCompress)
      .WriteTo(Pc() / "zdemo.zpk");
  const CliRun install = Cli({"--yes", "install", Utf8OfPath(Pc() / "zdemo.zpk")});
  EXPECT_EQ(install.exitStatus, 0) << install.err;
  EXPECT_THAT(install.out + install.err, HasSubstr("installed successfully"));
  EXPECT_EQ(ReadText(Card() / "GAME" / "ZDEMO.ZXE"), "zxe program");
  EXPECT_EQ(ReadText(Card() / "GAME" / "ZDEMO" / "ZDEMO.ZXC"), "zxc code");
  EXPECT_EQ(ReadText(Card() / "GAME" / "ZDEMO" / "MAPS" / "WORLD.MAP"), std::string(5000, '3'));
}

// A reply that never comes times out on the overlapped pipe; the emulator
// and the next run go on as if nothing had happened.
TEST_F(WindowsEndToEnd, ATimeOutIsReportedAndTheNextCommandIsServed) {
  StartConsole({"--fault", "no-reply:0x20:0"});
  const CliRun df = Cli({"df"});
  EXPECT_EQ(df.exitStatus, 1);
  EXPECT_THAT(df.err, HasSubstr("timed out"));
  const CliRun info = Cli({"info"});
  EXPECT_EQ(info.exitStatus, 0) << info.err;
  EXPECT_THAT(info.out, HasSubstr("firmware:       2.0\n"));
}

}  // namespace
}  // namespace zq::test
