// Device operations that decide before the link is used, with a session that
// is not connected and the scripted user interface.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "operations/device_operations.h"
#include "support/fake_user_interface.h"
#include "support/temp_dir.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Fixture whose session gets a null transport, so it never connects and every console call is
// refused. ops is built from link and ui, so both are declared above it: members are constructed
// in declaration order.
class OfflineOperations : public ::testing::Test {
 protected:
  // Creates any missing parent folders first, then writes a one-byte file "x", so a test can place
  // a file deep in a new tree with one call.
  void Touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
  }

  test::TempDir dir;
  LinkSession link{nullptr, LinkTiming{std::chrono::milliseconds(10)}};
  test::FakeUserInterface ui;
  DeviceOperations ops{link, ui};
};

// At start the window gets its caption and line and the counter reads 0 / 1000 before the range is
// set. Each later report moves the position to its first field and rewrites the counter. After the
// report at 1000 of 1000, position equals range.
TEST_F(OfflineOperations, ProgressOfAThousandByteTransferEndsFull) {
  EXPECT_EQ(ops.TransferStarted({"GAME.ZXE", "zq:\\GAME\\", "GAME.ZXE", 1000}), status::kGoOn);
  EXPECT_EQ(ops.TransferProgressed({256, 1000, 256}), status::kGoOn);
  EXPECT_EQ(ops.TransferProgressed({1000, 1000, 232}), status::kGoOn);
  EXPECT_EQ(ui.Log(),
            (Lines{"progress-caption: now copying...", "progress-line: now copying file 'GAME.ZXE'",
                   "byte-counter: 0 / 1000 Bytes", "progress-range: 1000", "progress-position: 256",
                   "byte-counter: 256 / 1000 Bytes", "progress-position: 1000",
                   "byte-counter: 1000 / 1000 Bytes"}));
  EXPECT_EQ(ui.Progress().position, ui.Progress().range);
}

// The window line is built from the third field, converted to UTF-8 for display; the first field
// "x" does not appear.
TEST_F(OfflineOperations, StartRecordNamesAreConsoleNamesShownInUtf8) {
  ops.TransferStarted({"x", "", "\xC7\xD1\xB1\xDB.TXT", 4});
  EXPECT_EQ(ui.Progress().line, "now copying file '한글.TXT'");
}

// Both operations stop on the same message before doing any work. The upload fails although the PC
// file exists, no progress window is shown and the disk text stays empty.
TEST_F(OfflineOperations, NotConnectedStopsDiskInfoAndUpload) {
  EXPECT_FALSE(ops.ShowDiskInfo());
  Touch(dir / "GAME.ZXE");
  EXPECT_FALSE(ops.UploadItems({(dir / "GAME.ZXE").generic_string()}, "zq:\\GAME\\", true));
  EXPECT_EQ(ui.Messages(), (Lines{"not connected to ZQ61", "not connected to ZQ61"}));
  EXPECT_FALSE(ui.Progress().visible);
  EXPECT_TRUE(ui.DiskText().empty());
}

// The target's "ZQ:" prefix differs in case from "zq:" yet still counts as the card, so this is a
// card-to-card copy. Each refused copy logs only its message, with no navigate. The empty
// selection returns true and adds nothing, since the log stays at its 2 lines.
TEST_F(OfflineOperations, SameSideCopiesAreRefusedAndNothingIsRefreshed) {
  EXPECT_FALSE(ops.CopyItems({"zq:\\GAME\\A.ZXE"}, "ZQ:\\MP3\\"));
  EXPECT_FALSE(
      ops.CopyItems({(dir / "A.TXT").generic_string()}, dir.Path().generic_string() + "/"));
  EXPECT_EQ(ui.Log(), (Lines{"message: copying from ZQ61 to ZQ61 or PC to PC is not allowed",
                             "message: copying from ZQ61 to ZQ61 or PC to PC is not allowed"}));
  EXPECT_TRUE(ops.CopyItems({}, "zq:\\GAME\\"));
  EXPECT_EQ(ui.Log().size(), 2u);
}

// Each refused name gives one message: the FileNameFault rule text, then "file name : " and the
// name exactly as passed.
TEST_F(OfflineOperations, CheckFileNameShowsTheRuleWithTheName) {
  EXPECT_FALSE(ops.CheckFileName("readme"));
  EXPECT_FALSE(ops.CheckFileName("a.txt.bak"));
  EXPECT_FALSE(ops.CheckFileName("LONGNAME1.TXT"));
  EXPECT_TRUE(ops.CheckFileName("GAME.ZXE"));
  // 4 CP949 bytes (6 in UTF-8) before the period: fits.
  EXPECT_TRUE(ops.CheckFileName("한글.TXT"));
  EXPECT_TRUE(ops.CheckFileName("한글한글.TXT"));
  // Five Korean syllables are 10 CP949 bytes before the period, over the 8 allowed; four are
  // exactly 8 and pass.
  EXPECT_FALSE(ops.CheckFileName("한글한글한.TXT"));
  // No CP949 form: refused before any rule.
  EXPECT_FALSE(ops.CheckFileName("\xF0\x9F\x8E\xAE.TXT"));
  EXPECT_EQ(ui.Messages(),
            (Lines{"invalid extension. only 3 characters are allowed for extension\nfile name : "
                   "readme",
                   "period(.) character is not allowed in file name\nfile name : a.txt.bak",
                   "too long file name\nmaximum 8 characters allowed for file name\nfile name : "
                   "LONGNAME1.TXT",
                   "too long file name\nmaximum 8 characters allowed for file name\nfile name : "
                   "한글한글한.TXT",
                   "invalid character in file name\nfile name : \xF0\x9F\x8E\xAE.TXT"}));
}

// The folder's own name is checked, with a trailing slash accepted and the parent's names never
// checked. Then its content is walked. The first fault ends the call, so each call shows at most
// one message.
TEST_F(OfflineOperations, CheckFolderNamesLooksAtTheFolderThenItsContent) {
  fs::path parent = dir / "my games";
  Touch(parent / "SAVES" / "GAME.ZXE");
  Touch(parent / "SAVES" / "DATA" / "LEVEL1.DAT");
  // A parent with spaces is fine when the folder's own name follows the rules.
  EXPECT_TRUE(ops.CheckFolderNames((parent / "SAVES").generic_string() + "/"));
  EXPECT_TRUE(ui.Messages().empty());

  Touch(parent / "SAVES" / "DATA" / "LONGNAME1.DAT");
  Touch(parent / "SAVES" / "ZLONGNAME.DAT");
  // Two faults are added here, yet only one message appears: the walk stops at the first.
  EXPECT_FALSE(ops.CheckFolderNames((parent / "SAVES").generic_string()));
  // Subfolders and files in name order: DATA's content comes first.
  EXPECT_EQ(ui.Messages(), (Lines{"too long file name\nmaximum 8 characters allowed for file "
                                  "name\nfile name : LONGNAME1.DAT"}));

  ui.ClearLog();
  // Checking "my games" itself breaks the space rule, and the message carries the whole path
  // given, not just the last name.
  EXPECT_FALSE(ops.CheckFolderNames(parent.generic_string()));
  EXPECT_EQ(ui.Messages(),
            (Lines{"no space is allowed in file name\nfolder name : " + parent.generic_string()}));

  ui.ClearLog();
  // Each folder breaks a single rule: a period, 9 characters, and a name with no CP949 form. Each
  // message again carries the full path.
  fs::create_directory(dir / "v1.0");
  fs::create_directory(dir / "ABCDEFGHI");
  fs::create_directory(dir / "\xF0\x9F\x8E\xAE");
  EXPECT_FALSE(ops.CheckFolderNames((dir / "v1.0").generic_string()));
  EXPECT_FALSE(ops.CheckFolderNames((dir / "ABCDEFGHI").generic_string()));
  EXPECT_FALSE(ops.CheckFolderNames((dir / "\xF0\x9F\x8E\xAE").generic_string()));
  EXPECT_EQ(ui.Messages(),
            (Lines{"period(.) character is not allowed in folder name\nfolder name : " +
                       (dir / "v1.0").generic_string(),
                   "too long folder name\nmaximum 8 characters allowed for folder name\nfolder "
                   "name : " +
                       (dir / "ABCDEFGHI").generic_string(),
                   "invalid character in folder name\nfolder name : " +
                       (dir / "\xF0\x9F\x8E\xAE").generic_string()}));
}

// The scripted No makes the call return false. Only the question is recorded, so nothing was sent
// or shown after it.
TEST_F(OfflineOperations, NoToTheFormatQuestionDoesNothing) {
  ui.ScriptAnswer(Answer::No);
  EXPECT_FALSE(ops.FormatCardWithPrompt(true));
  ASSERT_EQ(ui.Calls().size(), 1u);
  EXPECT_EQ(ui.Calls()[0].kind, "ask");
  EXPECT_EQ(ui.Calls()[0].text, "you will lost all data in SMC.\nprogress anyway?");
  EXPECT_EQ(ui.Calls()[0].buttons, Buttons::YesNo);
  EXPECT_EQ(ui.Calls()[0].icon, MessageIcon::Stop);
  EXPECT_EQ(ui.Calls()[0].caption, "ZQ61");
}

// A listed ".." would resolve to the target's parent, so both downloads refuse it. The file
// message names only "..", while the folder message names the full card path. The PC folder stays
// empty.
TEST_F(OfflineOperations, ListedNamesThatWouldLeaveTheFolderAreNotWritten) {
  EXPECT_FALSE(ops.DownloadFile("zq:\\GAME\\..", dir.Path().generic_string(), "..", true));
  EXPECT_FALSE(ops.DownloadFolder("zq:\\GAME\\..", dir.Path().generic_string()));
  EXPECT_EQ(ui.Messages(),
            (Lines{"invalid character in file name\nfile name : ..",
                   "invalid character in folder name\nfolder name : zq:\\GAME\\.."}));
  EXPECT_TRUE(fs::is_empty(dir.Path()));
}

}  // namespace
}  // namespace zq
