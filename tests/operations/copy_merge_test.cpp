// Merging: a copy that goes into folders already at its target, continuing
// one that stopped half-way, skipping only copies that are current.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "console_fixture.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
class CopyMerge : public test::ConsoleFixture {
 protected:
  // The console went away and came back; the copy is to run again, merging,
  // with Replace for the file asked about.
  void RunAgainMerging() {
    console.Unplug();
    console.Plug();
    ASSERT_TRUE(ops.ConnectDevice());
    ui.ClearLog();
    ops.SetMergeCopies(true);
    ui.ScriptReplace(ReplaceAnswer::Replace);
  }
};

// A merging copy into a folder a failed copy left half-done: the files
// already whole are skipped unasked, a file of another size is asked about,
// and the rest is copied, every file byte-equal at the end.
TEST_F(CopyMerge, AMergingUploadFinishesACopyThatStoppedHalfWay) {
  for (const char* name : {"A.TXT", "B.TXT", "D.TXT"}) {
    WriteFile(pc / "TREE" / name, 700, name[0]);
  }
  WriteFile(pc / "TREE" / "C.BIN", 300000, 'c');  // two blocks
  WriteFile(pc / "TREE" / "SUB" / "E.TXT", 300, 'e');
  // The send of the third file, the only one of two blocks, fails after them.
  console.Console().AddFault(emu::Fault::ReplyCode(0xD0, 6, 0xFF));
  EXPECT_FALSE(ops.UploadItems({AsFolder(pc / "TREE")}, "zq:\\GAME\\", true));
  EXPECT_TRUE(fs::exists(Card("GAME/TREE/B.TXT")));
  EXPECT_FALSE(fs::exists(Card("GAME/TREE/D.TXT")));
  WriteFile(Card("GAME/TREE/B.TXT"), 100, 'b');  // a file cut short

  ASSERT_NO_FATAL_FAILURE(RunAgainMerging());
  DeviceOperations& merging = ops;
  EXPECT_TRUE(merging.UploadItems({AsFolder(pc / "TREE")}, "zq:\\GAME\\", true));
  EXPECT_EQ(ui.Messages(), Lines{});
  EXPECT_EQ(ui.LogOf("replace"), Lines{"replace: B.TXT"});
  for (const char* name : {"A.TXT", "B.TXT", "C.BIN", "D.TXT", "SUB/E.TXT"}) {
    EXPECT_TRUE(ReadFile(Card("GAME/TREE") / name) == ReadFile(pc / "TREE" / name)) << name;
  }
  EXPECT_EQ(merging.LastCopyTally().copied, 4);   // B, C, D, E
  EXPECT_EQ(merging.LastCopyTally().skipped, 1);  // A
}

TEST_F(CopyMerge, AMergingDownloadFinishesACopyThatStoppedHalfWay) {
  const std::vector<std::string> files = {"A.TXT", "B.TXT", "C.BIN", "D.TXT", "SUB/E.TXT"};
  for (const std::string& name : files) {
    WriteFile(Card("GAME/TREE") / name, name == "C.BIN" ? 4000 : 700, name[0]);
  }
  // The ninth reply of a receive, a data packet only C.BIN has, comes short.
  console.Console().AddFault(emu::Fault::ShortReply(0x70, 8, 10));
  EXPECT_FALSE(ops.DownloadItems({"zq:\\GAME\\TREE\\"}, AsFolder(pc.Path()), true));
  EXPECT_FALSE(fs::exists(pc / "TREE" / "C.BIN"));
  WriteFile(pc / "TREE" / "D.TXT", 100, 'd');  // a file of another size
  int whole = 0;  // the card lists in no fixed order: those before C.BIN
  for (const std::string& name : files) {
    const fs::path copy = pc / "TREE" / name;
    whole += fs::exists(copy) && fs::file_size(copy) == fs::file_size(Card("GAME/TREE") / name);
  }

  ASSERT_NO_FATAL_FAILURE(RunAgainMerging());
  DeviceOperations& merging = ops;
  EXPECT_TRUE(merging.DownloadItems({"zq:\\GAME\\TREE\\"}, AsFolder(pc.Path()), true));
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_EQ(ui.LogOf("replace"), Lines{"replace: D.TXT"});
  for (const std::string& name : files) {
    EXPECT_TRUE(ReadFile(pc / "TREE" / name) == ReadFile(Card("GAME/TREE") / name)) << name;
  }
  EXPECT_EQ(merging.LastCopyTally().skipped, whole);
  EXPECT_EQ(merging.LastCopyTally().copied, 5 - whole);
}

// Merging skips a file only when the target's copy is as big and not older
// than its source, both ways; a skipped file leaves the job and is named.
TEST_F(CopyMerge, MergingSkipsOnlyACopyThatIsCurrent) {
  const auto now = fs::file_time_type::clock::now();
  for (const char* name : {"SAME.SAV", "OLD.SAV", "NEW.SAV"}) {
    WriteFile(pc / "SAVES" / name, 100, 'n');
  }
  WriteFile(Card("GAME/SAVES/SAME.SAV"), 100, 'n');
  WriteFile(Card("GAME/SAVES/OLD.SAV"), 100, 'o');  // a save changed on the PC since
  fs::last_write_time(Card("GAME/SAVES/OLD.SAV"), now - std::chrono::hours(48));
  ops.SetMergeCopies(true);
  ui.ScriptReplace(ReplaceAnswer::Replace);
  EXPECT_TRUE(ops.UploadItems({AsFolder(pc / "SAVES")}, "zq:\\GAME\\", true));
  EXPECT_EQ(ui.LogOf("replace"), Lines{"replace: OLD.SAV"});
  EXPECT_EQ(ReadFile(Card("GAME/SAVES/OLD.SAV")), std::string(100, 'n'));
  EXPECT_EQ(ui.Skipped(), Lines{"zq:\\GAME\\SAVES\\SAME.SAV"});
  for (const JobProgress& job : ui.Jobs()) {  // from the first file on: what will move
    EXPECT_TRUE(job.file == 0 || job.files == 2u) << job.file << " of " << job.files;
  }
  const JobProgress last = ui.Jobs().back();  // the job ends at its end
  EXPECT_EQ(std::tie(last.file, last.files, last.bytes, last.done),
            std::make_tuple(2u, 2u, std::uint64_t{200}, std::uint64_t{200}));

  for (const char* name : {"SAME.SAV", "OLD.SAV", "NEW.SAV"}) {
    fs::last_write_time(Card("GAME/SAVES") / name, now - std::chrono::hours(1));
  }
  fs::last_write_time(pc / "SAVES" / "OLD.SAV", now - std::chrono::hours(48));
  ui.ClearLog();
  ui.ScriptReplace(ReplaceAnswer::Skip);
  EXPECT_TRUE(ops.DownloadItems({"zq:\\GAME\\SAVES\\"}, AsFolder(pc.Path()), true));
  EXPECT_EQ(ui.LogOf("replace"), Lines{"replace: OLD.SAV"});
  EXPECT_EQ(ui.Skipped().size(), 3u);
  EXPECT_EQ(ui.Jobs().back().files, 0u);
  EXPECT_EQ(ops.LastCopyTally().skipped, 3);
}

// The copy's "same folder already exists" names the folder; OK ends the copy
// there, Merge goes into it (and the folders in it) by the merging rule.
TEST_F(CopyMerge, MergeAnswersAFolderThatExists) {
  WriteFile(pc / "SAVES" / "A.SAV", 10);
  WriteFile(pc / "SAVES" / "SUB" / "B.SAV", 20);
  ASSERT_TRUE(ops.UploadItems({AsFolder(pc / "SAVES")}, "zq:\\GAME\\", true));
  fs::remove(Card("GAME/SAVES/SUB/B.SAV"));
  WriteFile(pc / "SAVES" / "C.SAV", 30);
  const Lines message = {"same folder already exists\nfolder name : zq:\\GAME\\SAVES"};
  ui.ClearLog();
  EXPECT_FALSE(ops.UploadItems({AsFolder(pc / "SAVES")}, "zq:\\GAME\\", true));
  EXPECT_EQ(ui.Messages(), message);
  EXPECT_FALSE(fs::exists(Card("GAME/SAVES/C.SAV")));

  ui.ClearLog();
  ui.ScriptMergeFolder(UserInterface::FolderAnswer::Merge);
  EXPECT_TRUE(ops.UploadItems({AsFolder(pc / "SAVES")}, "zq:\\GAME\\", true));
  EXPECT_EQ(ui.Messages(), message);
  EXPECT_TRUE(ui.ReplaceQuestions().empty());
  EXPECT_EQ(ops.LastCopyTally().copied, 2);  // B and C
  EXPECT_EQ(ops.LastCopyTally().skipped, 1);
  EXPECT_EQ(ReadFile(Card("GAME/SAVES/SUB/B.SAV")), std::string(20, 'x'));
  EXPECT_EQ(ui.UnusedScript(), 0u);
}

// A stopped download is finished the same way: the PC folder is named, and
// Merge fetches what is missing or changed and leaves what is current.
TEST_F(CopyMerge, MergeAnswersAPcFolderThatExists) {
  WriteFile(Card("GAME/SAVES/A.SAV"), 10);
  WriteFile(Card("GAME/SAVES/SUB/B.SAV"), 20);
  ASSERT_TRUE(ops.DownloadItems({"zq:\\GAME\\SAVES\\"}, AsFolder(pc.Path()), true));
  fs::remove(pc / "SAVES" / "SUB" / "B.SAV");
  const Lines message = {"failed to craete folder\nfolder name : " +
                         (pc / "SAVES").generic_string()};
  for (const auto answer : {UserInterface::FolderAnswer::Ok, UserInterface::FolderAnswer::Merge}) {
    ui.ClearLog();
    ui.ScriptMergeFolder(answer);
    const bool merge = answer == UserInterface::FolderAnswer::Merge;
    EXPECT_EQ(ops.DownloadItems({"zq:\\GAME\\SAVES\\"}, AsFolder(pc.Path()), true), merge);
    EXPECT_EQ(ui.Messages(), message);
    EXPECT_EQ(fs::exists(pc / "SAVES" / "SUB" / "B.SAV"), merge);
    EXPECT_EQ(ops.LastCopyTally().copied, merge ? 1 : 0);
    EXPECT_EQ(ops.LastCopyTally().skipped, merge ? 1 : 0);
  }
  EXPECT_TRUE(ui.ReplaceQuestions().empty());
}

TEST(TargetIsCurrent, SameSizeAndNotOlderToTheMinute) {
  const struct {
    FileFacts target;
    FileFacts source;
    bool current;
  } cases[] = {
      {{100, "2026-12-08 18:43"}, {100, "2026-12-08 18:43"}, true},   // within the minute
      {{100, "2026-12-09 08:00"}, {100, "2026-12-08 18:43"}, true},   // newer
      {{100, "2026-12-08 18:42"}, {100, "2026-12-08 18:43"}, false},  // older
      {{100, "2026-12-08 18:43"}, {99, "2026-12-08 18:43"}, false},   // another size
      {{100, ""}, {100, "2026-12-08 18:43"}, false},                  // date unknown
      {{100, "2026-12-08 18:43"}, {100, ""}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TargetIsCurrent(c.target, c.source), c.current) << c.target.date << c.source.date;
  }
}

// Merging never follows a PC link out of the folder the person chose.
TEST_F(CopyMerge, AMergingDownloadRefusesALinkedFolder) {
  WriteFile(Card("GAME/TREE/A.TXT"), 10);
  fs::create_directory(pc / "elsewhere");
  fs::create_directory(pc / "in");
  std::error_code linked;
  fs::create_directory_symlink(pc / "elsewhere", pc / "in" / "TREE", linked);
  if (linked) {
    GTEST_SKIP() << "this file system makes no symbolic links";
  }
  ops.SetMergeCopies(true);
  EXPECT_FALSE(ops.DownloadItems({"zq:\\GAME\\TREE\\"}, AsFolder(pc / "in"), true));
  EXPECT_EQ(ui.Messages(), Lines{"failed to craete folder"});
  EXPECT_TRUE(fs::is_empty(pc / "elsewhere"));
}

}  // namespace
}  // namespace zq
