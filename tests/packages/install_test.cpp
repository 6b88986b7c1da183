/*
 * Checks InstallFreePackage, InstallCommercialPackage and OnInstall against packages built in
 * memory by ArchiveBuilder and CommercialBuilder, then written to the PC side of the fixture. A
 * package that cannot be read is reported before the question is asked. After that the scripted UI
 * is asked once, and nothing reaches the card unless it answers Yes. Each test scripts the answer,
 * stop points and console replies before the call, then checks messages, the UI log, progress
 * state and card contents. OnInstall is checked for the dialog it requests, which install it picks
 * by extension, and when it stores the chosen folder under PATH/Package.
 */
#include "packages/install.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "package_ops_fixture.h"
#include "packages/package_paths.h"

namespace zq::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds the two demo packages and the card check shared by the install tests and by the fixtures
// derived from them.
class InstallTest : public PackageOpsTest {
 protected:
  // A free package of a game in zq:\game: its program, a data folder with a
  // sub-folder, a 0-byte file and an end marker in the middle of the table.
  static ArchiveBuilder DemoPackage() {
    // Entries follow the end marker, so the install has to read past it to make SOUND and its
    // files. TUNE.DAT's 70000 bytes span many packets, and the stop test relies on that.
    return ArchiveBuilder::Package()
        .Title("Demo")
        .Root("zq:\\game")
        .File("", "DEMO.ZXE", "program")
        .Folder("", "DEMO")
        .File("\\DEMO", "LEVEL.DAT", "level")
        .EndMarker()
        .Folder("\\DEMO", "SOUND")
        .File("\\DEMO\\SOUND", "EMPTY.DAT", Bytes{})
        .File("\\DEMO\\SOUND", "TUNE.DAT", Bytes(70000, 0x5A));
  }

  // The Zxe program lands next to the target folder, not inside it, while the Zxc file and the
  // rest go under ZDEMO. The coding changes only how the stream is stored, so every coding must
  // produce the same card.
  static CommercialBuilder DemoCommercial(StreamCoding coding) {
    return CommercialBuilder()
        .Title("Z Demo")
        .TargetFolder("zq:\\game\\ZDEMO")
        .Zxe("ZDEMO.ZXE", ToBytes("zxe program"))
        .Zxc("ZDEMO.ZXC", ToBytes("zxc code"))
        .Folder("zq:\\game\\ZDEMO")
        .EndMarker()
        .Folder("zq:\\game\\ZDEMO\\MAPS")
        .File("zq:\\game\\ZDEMO\\MAPS", "WORLD.MAP", Bytes(5000, 0x33))
        .File("zq:\\game\\ZDEMO", "EMPTY.DAT", Bytes{})
        .Coding(coding);
  }

  // Expects the same four files whatever coding the package used, and also checks that the 0-byte
  // file exists but is empty.
  void ExpectDemoCommercialOnCard() const {
    EXPECT_EQ(CardFile("zq:\\game\\ZDEMO.ZXE"), ToBytes("zxe program"));
    EXPECT_EQ(CardFile("zq:\\game\\ZDEMO\\ZDEMO.ZXC"), ToBytes("zxc code"));
    EXPECT_EQ(CardFile("zq:\\game\\ZDEMO\\MAPS\\WORLD.MAP"), Bytes(5000, 0x33));
    EXPECT_TRUE(CardFile("zq:\\game\\ZDEMO\\EMPTY.DAT").empty());
  }
};

// A stop while a file moves ends the install with "process canceled" alone
// (not "failed to send file" after it): the file is not on the card, what
// came before stays, and the link serves the next command.
TEST_F(InstallTest, AStopEndsTheInstallWithItsOneMessage) {
  // The package holds one large file after several small ones, so a stop can fall in the middle of
  // a transfer.
  const auto path = WritePackage("demo.fpk", DemoPackage().Build());
  ui_.ScriptAnswer(Answer::Yes);
  ui_.ScriptStopAfterPackets(12);  // inside TUNE.DAT, after the 1-packet files

  EXPECT_FALSE(InstallFreePackage(ops_, path.string(), true));

  EXPECT_EQ(ui_.Messages(), std::vector<std::string>{"process canceled"});
  // Files finished before the stop stay on the card.
  EXPECT_EQ(CardFile("zq:\\game\\DEMO\\LEVEL.DAT"), ToBytes("level"));
  // The partly sent file is gone, not left truncated.
  EXPECT_FALSE(CardHasFile("zq:\\game\\DEMO\\SOUND\\TUNE.DAT"));
  EXPECT_FALSE(ui_.Progress().visible);
  // A new command succeeds, so the link is still in step after the stop.
  EXPECT_TRUE(ops_.ShowDiskInfo());
}

TEST_F(InstallTest, FreePackageRecreatesItsTreeUnderTheRoot) {
  const auto path = WritePackage("demo.fpk", DemoPackage().Build());
  const auto before = CardFiles();
  ui_.ScriptAnswer(Answer::Yes);

  EXPECT_TRUE(InstallFreePackage(ops_, path.string(), true));

  EXPECT_THAT(ui_.Messages(), IsEmpty());
  // The question quotes the package title.
  EXPECT_EQ(ui_.LogOf("ask"), std::vector<std::string>{"ask: do you want to install 'Demo'?"});
  EXPECT_EQ(CardFile("zq:\\game\\DEMO.ZXE"), ToBytes("program"));
  EXPECT_EQ(CardFile("zq:\\game\\DEMO\\LEVEL.DAT"), ToBytes("level"));
  EXPECT_TRUE(CardHasFile("zq:\\game\\DEMO\\SOUND\\EMPTY.DAT"));
  EXPECT_TRUE(CardFile("zq:\\game\\DEMO\\SOUND\\EMPTY.DAT").empty());
  EXPECT_EQ(CardFile("zq:\\game\\DEMO\\SOUND\\TUNE.DAT"), Bytes(70000, 0x5A));
  // Six new card entries: the four files plus the folders DEMO and SOUND.
  EXPECT_EQ(CardFiles().size(), before.size() + 6);
  // The progress window is hidden as the last UI step.
  EXPECT_EQ(ui_.Log().back(), "progress-hide");
  EXPECT_FALSE(ui_.Progress().visible);
}

TEST_F(InstallTest, FreePackageKeepsFoldersThatExist) {
  PutCardFile("zq:\\game\\DEMO\\SAVE.DAT", ToBytes("saved game"));
  // SOUND already exists, so the install must reuse it instead of failing or creating it again.
  PutCardFolder("zq:\\game\\DEMO\\SOUND");
  const auto path = WritePackage("demo.fpk", DemoPackage().Build());
  ui_.ScriptAnswer(Answer::Yes);

  EXPECT_TRUE(InstallFreePackage(ops_, path.string(), true));

  EXPECT_THAT(ui_.Messages(), IsEmpty());
  // A file that is not in the package survives in the folder it shares with the package.
  EXPECT_EQ(CardFile("zq:\\game\\DEMO\\SAVE.DAT"), ToBytes("saved game"));
  EXPECT_EQ(CardFile("zq:\\game\\DEMO\\LEVEL.DAT"), ToBytes("level"));
  for (const std::string& caption : ui_.LogOf("progress-caption")) {
    EXPECT_NE(caption, "progress-caption: now creating...") << "no folder had to be created";
  }
}

TEST_F(InstallTest, NoWritesNothing) {
  const auto path = WritePackage("demo.fpk", DemoPackage().Build());
  const auto before = CardFiles();
  // Answering No ends the install with false but no message, and the progress window is never
  // shown.
  ui_.ScriptAnswer(Answer::No);

  EXPECT_FALSE(InstallFreePackage(ops_, path.string(), true));

  EXPECT_EQ(CardFiles(), before);
  EXPECT_THAT(ui_.Messages(), IsEmpty());
  EXPECT_THAT(ui_.LogOf("progress-show"), IsEmpty());
}

TEST_F(InstallTest, ZeroEntriesAskShowHideAndSucceedSilently) {
  // A package with zero entries and no final end marker still counts as readable.
  const auto path = WritePackage("empty.fpk", ArchiveBuilder::Package()
                                                  .Title("Nothing")
                                                  .Root("zq:\\game")
                                                  .Count(0)
                                                  .WithoutFinalEndMarker()
                                                  .Build());
  const auto before = CardFiles();
  ui_.ScriptAnswer(Answer::Yes);

  EXPECT_TRUE(InstallFreePackage(ops_, path.string(), true));

  // The exact log: the question, then the progress window opened and closed with nothing between.
  EXPECT_THAT(ui_.Log(), ElementsAre("ask: do you want to install 'Nothing'?", "progress-show",
                                     "progress-hide"));
  EXPECT_EQ(CardFiles(), before);
}

// An empty sub-folder puts the entry at root + "\\" + name.
TEST_F(InstallTest, EntryInTheRootLandsInRootBackslashName) {
  const auto path = WritePackage(
      "root.fpk",
      ArchiveBuilder::Package().Title("R").Root("zq:\\zqetc").File("", "NOTE.TXT", "x").Build());
  ui_.ScriptAnswer(Answer::Yes);

  EXPECT_TRUE(InstallFreePackage(ops_, path.string(), true));
  EXPECT_EQ(CardFile("zq:\\zqetc\\NOTE.TXT"), ToBytes("x"));
}

TEST_F(InstallTest, FailedUploadAddsItsOwnMessageAndStops) {
  // A name the card refuses (not a short name) fails the upload.
  const auto path = WritePackage("bad.fpk", ArchiveBuilder::Package()
                                                .Title("B")
                                                .Root("zq:\\game")
                                                .File("", "MUCHTOOLONGNAME.ZXE", "x")
                                                .File("", "AFTER.ZXE", "y")
                                                .Build());
  // The first upload fails, so the install ends there.
  ui_.ScriptAnswer(Answer::Yes);

  EXPECT_FALSE(InstallFreePackage(ops_, path.string(), true));

  ASSERT_FALSE(ui_.Messages().empty());
  // "failed to send file" comes last, after whatever the failed upload reported itself.
  EXPECT_EQ(ui_.Messages().back(), "failed to send file");
  // Entries after the failure are never sent.
  EXPECT_FALSE(CardHasFile("zq:\\game\\AFTER.ZXE"));
  EXPECT_FALSE(ui_.Progress().visible);
}

TEST_F(InstallTest, ExistenceCheckFailureStopsWithItsMessage) {
  // A garbled reply to the first listing is a communication error.
  AnswerWith(0x95, 0, 0x55);
  const auto path = WritePackage("demo.fpk", DemoPackage().Build());
  const auto before = CardFiles();
  ui_.ScriptAnswer(Answer::Yes);

  // The listing fails before any folder or file is written, so the card is unchanged.
  EXPECT_FALSE(InstallFreePackage(ops_, path.string(), true));

  EXPECT_EQ(ui_.Messages(), std::vector<std::string>{"communication error occurred"});
  EXPECT_EQ(CardFiles(), before);
}

TEST_F(InstallTest, RefusedExistenceCheckCountsAsNotFound) {
  // The console refusing the listing (0xFF, -19) is not reported: the folder
  // is created and the installation goes on.
  const auto path = WritePackage("fold.fpk", ArchiveBuilder::Package()
                                                 .Title("F")
                                                 .Root("zq:\\game")
                                                 .Folder("", "NEWDIR")
                                                 .File("\\NEWDIR", "A.DAT", "a")
                                                 .Build());
  // This reply differs from the garbled one above: it is a refusal, which is taken as "not found",
  // not as an error.
  AnswerWith(0x95, 0, 0xFF);
  ui_.ScriptAnswer(Answer::Yes);

  EXPECT_TRUE(InstallFreePackage(ops_, path.string(), true));

  EXPECT_THAT(ui_.Messages(), IsEmpty());
  // The file inside NEWDIR shows that the folder was created after the refused check.
  EXPECT_EQ(CardFile("zq:\\game\\NEWDIR\\A.DAT"), ToBytes("a"));
}

// A package that cannot be read is reported before the question and writes
// nothing, free or commercial alike.
struct UnreadableCase {
  // The test name, shown through PrintTo and the instantiation's name generator.
  const char* label;
  const char* fileName;
  Bytes bytes;  // empty: the file does not exist
  // The one message the failing install must show.
  const char* message;
};
// Named by its label in test listings, not by its bytes.
void PrintTo(const UnreadableCase& c, std::ostream* os) {
  *os << c.label;
}

// Runs the same unreadable-package check for each UnreadableCase.
class UnreadablePackageTest : public InstallTest,
                              public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadablePackageTest, IsReportedBeforeTheQuestion) {
  const UnreadableCase& param = GetParam();
  // Empty bytes mean nothing is written, so the path points at a missing file.
  const auto path =
      param.bytes.empty() ? pc_ / param.fileName : WritePackage(param.fileName, param.bytes);
  const auto before = CardFiles();

  // The extension decides which install runs, as in OnInstall.
  const bool commercial = ExtensionOf(param.fileName) == "zpk";
  const bool result = commercial ? InstallCommercialPackage(ops_, path.string(), true)
                                 : InstallFreePackage(ops_, path.string(), true);

  EXPECT_FALSE(result);
  EXPECT_EQ(ui_.Messages(), std::vector<std::string>{param.message});
  // Nothing was asked, since the package failed before the question.
  EXPECT_THAT(ui_.LogOf("ask"), IsEmpty());
  EXPECT_EQ(CardFiles(), before);
  EXPECT_FALSE(ui_.Progress().visible);
}

// The outer package stays whole and only its coded stream loses its last 100 bytes, so the fault
// shows up only when the stream is decoded. It must still be reported before the question.
Bytes TruncatedSzddCommercial() {
  CommercialBuilder builder;
  builder.Folder("zq:\\game\\X").File("zq:\\game\\X", "A.DAT", Bytes(3000, 1));
  Bytes stream = SzddLiteral(builder.PlainStream());
  stream.resize(stream.size() - 100);
  return builder.Stream(stream).Build();
}

// Covers the missing, wrong-kind and cut cases for both package types; a free package's bytes
// saved as .zpk count as the wrong format.
INSTANTIATE_TEST_SUITE_P(
    Packages, UnreadablePackageTest,
    ::testing::Values(
        UnreadableCase{"FreeMissing", "missing.fpk", {}, "failed to open file"},
        UnreadableCase{"FreePatchMagic", "patch.fpk",
                       ArchiveBuilder::Patch().Title("P").Root("zq:\\game").Build(),
                       "invalid file format"},
        UnreadableCase{
            "FreeCut", "cut.fpk",
            Cut(ArchiveBuilder::Package().Root("zq:\\game").File("", "A.ZXE", "abc").Build(), 130),
            "failed to read data from file"},
        UnreadableCase{"CommercialMissing", "missing.zpk", {}, "failed to open file"},
        UnreadableCase{"CommercialOtherMagic", "free.zpk",
                       ArchiveBuilder::Package().Root("zq:\\game").Build(), "invalid file format"},
        UnreadableCase{"CommercialCut", "cut.zpk",
                       Cut(CommercialBuilder().Zxe("A.ZXE", Bytes(100, 1)).Build(), 400),
                       "failed to read data from file"},
        UnreadableCase{"CommercialStreamCut", "stream.zpk", TruncatedSzddCommercial(),
                       "failed to read data from file"}),
    [](const auto& test) { return std::string(test.param.label); });

TEST_F(InstallTest, CommercialSzddAndPlainStreamsInstallTheSameCard) {
  for (StreamCoding coding : {StreamCoding::kPlain, StreamCoding::kSzddLiteral}) {
    SCOPED_TRACE(static_cast<int>(coding));
    // Clears the previous pass's install; otherwise the second coding would stop with "same folder
    // already exists".
    std::filesystem::remove_all(CardPath("zq:\\game\\ZDEMO"));
    std::filesystem::remove(CardPath("zq:\\game\\ZDEMO.ZXE"));
    ui_.ClearLog();
    const auto path = WritePackage("zdemo.zpk", DemoCommercial(coding).Build());
    ui_.ScriptAnswer(Answer::Yes);

    EXPECT_TRUE(InstallCommercialPackage(ops_, path.string(), true));

    EXPECT_EQ(ui_.LogOf("ask"), std::vector<std::string>{
                                    "ask: ready to install 'Z Demo'.\ndo you want to progress?"});
    // A finished commercial install reports success with a message, unlike a free one, which stays
    // silent.
    EXPECT_EQ(ui_.Messages(), std::vector<std::string>{"installed successfully"});
    ExpectDemoCommercialOnCard();
    EXPECT_FALSE(ui_.Progress().visible);
  }
}

TEST_F(InstallTest, CommercialStreamMadeByMsCompressInstalls) {
  // This coding needs the external compress tool, so the test is skipped without it.
  if (!HasMsCompress()) {
    GTEST_SKIP() << "mscompress is not installed";
  }
  const auto path = WritePackage("zdemo.zpk", DemoCommercial(StreamCoding::kMsCompress).Build());
  ui_.ScriptAnswer(Answer::Yes);

  EXPECT_TRUE(InstallCommercialPackage(ops_, path.string(), true));
  ExpectDemoCommercialOnCard();
}

TEST_F(InstallTest, CommercialNoWritesNothing) {
  const auto path = WritePackage("zdemo.zpk", DemoCommercial(StreamCoding::kPlain).Build());
  const auto before = CardFiles();
  ui_.ScriptAnswer(Answer::No);

  EXPECT_FALSE(InstallCommercialPackage(ops_, path.string(), true));
  EXPECT_EQ(CardFiles(), before);
  EXPECT_THAT(ui_.Messages(), IsEmpty());
}

TEST_F(InstallTest, CommercialExistingFolderStopsAtCreateRemoteFolder) {
  PutCardFolder("zq:\\game\\ZDEMO");
  const auto path = WritePackage("zdemo.zpk", DemoCommercial(StreamCoding::kPlain).Build());
  ui_.ScriptAnswer(Answer::Yes);

  // The existing target folder stops the install before anything is written, even the ZXE file
  // that sits outside that folder.
  EXPECT_FALSE(InstallCommercialPackage(ops_, path.string(), true));
  EXPECT_EQ(ui_.Messages(), std::vector<std::string>{"same folder already exists"});
  EXPECT_FALSE(CardHasFile("zq:\\game\\ZDEMO.ZXE"));
}

TEST_F(InstallTest, EveryCutPackageIsReportedBeforeTheQuestion) {
  const Bytes free = DemoPackage().Build();
  const Bytes commercial = DemoCommercial(StreamCoding::kSzddLiteral).Build();
  const auto before = CardFiles();
  for (const auto& [name, whole] : {std::pair{"cut.fpk", free}, std::pair{"cut.zpk", commercial}}) {
    // The step is 1 + size / 64, giving sizes 0 to 64 one by one, then 66, 68 and so on, growing
    // as the size grows. Every cut is shorter than the whole package.
    for (std::size_t size = 0; size < whole.size(); size += 1 + size / 64) {
      SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(size));
      const auto path = WritePackage(name, Cut(whole, size));
      ui_.ClearLog();
      const bool installed = ExtensionOf(name) == "zpk"
                                 ? InstallCommercialPackage(ops_, path.string(), true)
                                 : InstallFreePackage(ops_, path.string(), true);
      ASSERT_FALSE(installed);
      // Each cut gives exactly one message and never reaches the question.
      ASSERT_EQ(ui_.Messages().size(), 1u);
      ASSERT_THAT(ui_.LogOf("ask"), IsEmpty());
    }
  }
  // No cut wrote anything to the card.
  EXPECT_EQ(CardFiles(), before);
}

class OnInstallTest : public InstallTest {
 protected:
  // The program folder whose "package" sub-folder is where the dialog starts when no folder is
  // stored.
  std::filesystem::path programFolder_ = pc_ / "program";
};

TEST_F(OnInstallTest, DialogOffersThePackageFiltersFromTheProgramFolder) {
  // The person cancels the dialog.
  ui_.ScriptOpenFile(std::nullopt);

  OnInstall(ops_, settings_, programFolder_);

  ASSERT_EQ(ui_.openRequests.size(), 1u);
  const FileDialogRequest& request = ui_.openRequests.front();
  using Filter = std::pair<std::string, std::string>;
  EXPECT_THAT(request.filters,
              ElementsAre(Filter{"all available ZQ61 package files (*zpk, *.fpk)", "*.zpk;*.fpk"},
                          Filter{"ZQ61 commercial package file (*.zpk)", "*.zpk"},
                          Filter{"ZQ61 free package file (*.fpk)", "*.fpk"}));
  EXPECT_EQ(request.defaultExtension, "zpk");
  // With no stored folder, the dialog starts in the program folder's "package" folder.
  EXPECT_EQ(request.startFolder, (programFolder_ / "package").string());
  // A canceled dialog stores no folder.
  EXPECT_FALSE(settings_.Has("PATH", "Package"));
}

TEST_F(OnInstallTest, UpperCaseFpkInstallsAsAFreePackageAndStoresItsFolder) {
  // A stored folder takes priority as the dialog's starting folder.
  settings_.SetString("PATH", "Package", "/somewhere/else");
  std::filesystem::create_directories(pc_ / "store");
  // The upper-case extension is still treated as a free package.
  const auto path = pc_ / "store" / "DEMO.FPK";
  WriteBytes(path, DemoPackage().Build());
  ui_.ScriptOpenFile(path.string());
  ui_.ScriptAnswer(Answer::Yes);

  OnInstall(ops_, settings_, programFolder_);

  EXPECT_EQ(ui_.openRequests.at(0).startFolder, "/somewhere/else");
  EXPECT_EQ(CardFile("zq:\\game\\DEMO.ZXE"), ToBytes("program"));
  // The folder holding the chosen file is stored, not the file itself.
  EXPECT_EQ(settings_.GetString("PATH", "Package"), (pc_ / "store").string());
}

TEST_F(OnInstallTest, OtherExtensionInstallsNothingButStoresTheFolder) {
  const auto path = WritePackage("readme.txt", DemoPackage().Build());
  const auto before = CardFiles();
  ui_.ScriptOpenFile(path.string());

  OnInstall(ops_, settings_, programFolder_);

  EXPECT_EQ(CardFiles(), before);
  EXPECT_THAT(ui_.Messages(), IsEmpty());
  // Even with an extension that installs nothing, the chosen folder is stored.
  EXPECT_EQ(settings_.GetString("PATH", "Package"), pc_.Path().string());
}

TEST_F(OnInstallTest, AnsweringNoStoresNothing) {
  const auto path = WritePackage("zdemo.zpk", DemoCommercial(StreamCoding::kPlain).Build());
  ui_.ScriptOpenFile(path.string());
  ui_.ScriptAnswer(Answer::No);

  OnInstall(ops_, settings_, programFolder_);

  // Answering No at the question leaves the stored folder unset.
  EXPECT_FALSE(settings_.Has("PATH", "Package"));
  EXPECT_FALSE(CardHasFile("zq:\\game\\ZDEMO.ZXE"));
}

}  // namespace
}  // namespace zq::test
