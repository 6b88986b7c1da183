// A copy meeting names already taken at its target: asked about, never
// written over unasked; names the card would take for one refused before
// anything is written; a merging copy continuing one that stopped half-way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "console_fixture.h"
#include "operations/case_collisions.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using test::ConsoleFixture;

class CopyConflicts : public ConsoleFixture {
 protected:
  bool CardWasWritten() { return SawCommand(0xA0) || SawCommand(0xD0); }
};

struct AnswerCase {
  const char* what;
  std::vector<ReplaceAnswer> answers;  // to the questions, in order
  std::size_t questions;               // asked
  bool aReplaced;                      // A.TXT has the new content
  bool bReplaced;
  bool cCopied;  // C.TXT, whose name is free, was copied after them
  bool succeeded;
};

const AnswerCase kAnswers[] = {
    {"replace each", {ReplaceAnswer::Replace, ReplaceAnswer::Replace}, 2, true, true, true, true},
    {"skip each", {ReplaceAnswer::Skip, ReplaceAnswer::Skip}, 2, false, false, true, true},
    {"replace one, skip one",
     {ReplaceAnswer::Replace, ReplaceAnswer::Skip},
     2,
     true,
     false,
     true,
     true},
    {"replace all", {ReplaceAnswer::ReplaceAll}, 1, true, true, true, true},
    {"skip all", {ReplaceAnswer::SkipAll}, 1, false, false, true, true},
    {"stop", {ReplaceAnswer::Stop}, 1, false, false, false, false},
    {"skip, then stop", {ReplaceAnswer::Skip, ReplaceAnswer::Stop}, 2, false, false, false, false},
};

// Card side: A.TXT is on the card as a.txt (the card ignores case), B.TXT as
// B.TXT; the PC brings new content for both and a new C.TXT.
TEST_F(CopyConflicts, EachAnswerOnTheCard) {
  for (const AnswerCase& c : kAnswers) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Card("GAME"));
    WriteFile(Card("GAME/a.txt"), 3, 'o');
    WriteFile(Card("GAME/B.TXT"), 3, 'o');
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) {
      WriteFile(pc / "NEW" / name, 5, 'n');
    }
    ui.ClearLog();
    for (ReplaceAnswer answer : c.answers) {
      ui.ScriptReplace(answer);
    }
    const bool ok = ops.UploadItems(
        {(pc / "NEW" / "A.TXT").generic_string(), (pc / "NEW" / "B.TXT").generic_string(),
         (pc / "NEW" / "C.TXT").generic_string()},
        "zq:\\GAME\\", true);
    EXPECT_EQ(ok, c.succeeded);
    EXPECT_EQ(ui.ReplaceQuestions().size(), c.questions);
    EXPECT_EQ(ReadFile(Card("GAME/a.txt")), c.aReplaced ? "nnnnn" : "ooo");
    EXPECT_EQ(ReadFile(Card("GAME/B.TXT")), c.bReplaced ? "nnnnn" : "ooo");
    EXPECT_EQ(fs::exists(Card("GAME/C.TXT")), c.cCopied);
    EXPECT_EQ(ui.Messages(), c.succeeded ? Lines{} : Lines{"process canceled"});
    EXPECT_FALSE(ui.Progress().visible);
    EXPECT_EQ(ui.UnusedScript(), 0u);
  }
}

// PC side: the card's A.TXT and B.TXT meet files of those names in the PC
// folder, for file items and for the files of a merged folder alike.
TEST_F(CopyConflicts, EachAnswerOnThePc) {
  WriteFile(Card("GAME/A.TXT"), 5, 'n');
  WriteFile(Card("GAME/B.TXT"), 5, 'n');
  WriteFile(Card("GAME/C.TXT"), 5, 'n');
  for (const AnswerCase& c : kAnswers) {
    SCOPED_TRACE(c.what);
    fs::remove_all(pc / "OUT");
    WriteFile(pc / "OUT" / "A.TXT", 3, 'o');
    WriteFile(pc / "OUT" / "B.TXT", 3, 'o');
    ui.ClearLog();
    for (ReplaceAnswer answer : c.answers) {
      ui.ScriptReplace(answer);
    }
    const bool ok = ops.DownloadItems({"zq:\\GAME\\A.TXT", "zq:\\GAME\\B.TXT", "zq:\\GAME\\C.TXT"},
                                      AsFolder(pc / "OUT"), true);
    EXPECT_EQ(ok, c.succeeded);
    EXPECT_EQ(ui.ReplaceQuestions().size(), c.questions);
    EXPECT_EQ(ReadFile(pc / "OUT" / "A.TXT"), c.aReplaced ? "nnnnn" : "ooo");
    EXPECT_EQ(ReadFile(pc / "OUT" / "B.TXT"), c.bReplaced ? "nnnnn" : "ooo");
    EXPECT_EQ(fs::exists(pc / "OUT" / "C.TXT"), c.cCopied);
    EXPECT_EQ(ui.Messages(), c.succeeded ? Lines{} : Lines{"process canceled"});
    EXPECT_EQ(ui.UnusedScript(), 0u);
  }
}

// The question names the file where it is, with both sizes and dates; only
// the card's says that the old file cannot come back.
TEST_F(CopyConflicts, TheQuestionTellsBothFiles) {
  WriteFile(Card("GAME/SAVE.DAT"), 20000, 'o');
  WriteFile(pc / "SAVE.DAT", 18, 'n');
  ui.ScriptReplace(ReplaceAnswer::Skip);
  EXPECT_TRUE(ops.UploadItems({(pc / "SAVE.DAT").generic_string()}, "zq:\\GAME\\", true));
  ASSERT_EQ(ui.ReplaceQuestions().size(), 1u);
  const ReplaceQuestion card = ui.ReplaceQuestions()[0];
  EXPECT_EQ(card.name, "SAVE.DAT");
  EXPECT_TRUE(card.onCard);
  EXPECT_EQ(card.existing.size, 20000u);
  EXPECT_EQ(card.incoming.size, 18u);
  EXPECT_EQ(card.existing.date.size(), 16u);  // "2026-12-08 18:43"
  EXPECT_EQ(card.incoming.date.size(), 16u);
  EXPECT_EQ(ReplaceQuestionText(card), "same file already exists\nfile name : zq:\\GAME\\SAVE.DAT");
  const std::string cardDetail = ReplaceQuestionDetail(card);
  EXPECT_EQ(cardDetail.rfind("existing file: 20000 bytes, " + card.existing.date + "\n" +
                                 "new file: 18 bytes, " + card.incoming.date,
                             0),
            0u)
      << cardDetail;
  EXPECT_NE(cardDetail.find("the old file may be lost"), std::string::npos);

  ui.ClearLog();
  ui.ScriptReplace(ReplaceAnswer::Skip);
  EXPECT_TRUE(ops.DownloadItems({"zq:\\GAME\\SAVE.DAT"}, AsFolder(pc.Path()), true));
  ASSERT_EQ(ui.ReplaceQuestions().size(), 1u);
  const ReplaceQuestion onPc = ui.ReplaceQuestions()[0];
  EXPECT_FALSE(onPc.onCard);
  EXPECT_EQ(onPc.existing.size, 18u);
  EXPECT_EQ(onPc.incoming.size, 20000u);
  EXPECT_EQ(ReplaceQuestionText(onPc),
            "same file already exists\nfile name : " + (pc / "SAVE.DAT").generic_string());
  EXPECT_EQ(ReplaceQuestionDetail(onPc).find("lost"), std::string::npos);
}

// A new folder holds nothing to ask about, and an existing folder keeps
// stopping a copy that does not merge, on both sides.
TEST_F(CopyConflicts, FoldersKeepTheirOwnRules) {
  WriteFile(pc / "SAVES" / "A.SAV", 10);
  EXPECT_TRUE(ops.UploadItems({AsFolder(pc / "SAVES")}, "zq:\\GAME\\", true));
  EXPECT_TRUE(ui.ReplaceQuestions().empty());
  EXPECT_TRUE(ui.Messages().empty());

  EXPECT_FALSE(ops.UploadItems({AsFolder(pc / "SAVES")}, "zq:\\GAME\\", true));
  EXPECT_FALSE(ops.DownloadItems({"zq:\\GAME\\SAVES\\"}, AsFolder(pc.Path()), true));
  EXPECT_EQ(ui.Messages(),
            (Lines{"same folder already exists\nfolder name : zq:\\GAME\\SAVES",
                   "failed to craete folder\nfolder name : " + (pc / "SAVES").generic_string()}));
  EXPECT_TRUE(ui.ReplaceQuestions().empty());
}

// Names the card would take for one file (or folder) are refused with both
// paths before anything is written: among the selection, and inside any of
// its folders at any depth.
TEST_F(CopyConflicts, NamesDifferingOnlyInCaseWriteNothing) {
  WriteFile(pc / "ONE" / "a.txt", 1);
  WriteFile(pc / "ONE" / "A.TXT", 2);
  if (std::distance(fs::directory_iterator(pc / "ONE"), fs::directory_iterator()) < 2) {
    GTEST_SKIP() << "this file system holds no two names differing only in case";
  }
  WriteFile(pc / "TWO" / "DEEP" / "SUB" / "x.dat", 1);
  WriteFile(pc / "TWO" / "DEEP" / "sub" / "y.dat", 1);
  WriteFile(pc / "OTHER" / "A.TXT", 3);
  const std::string one = (pc / "ONE").generic_string();
  const std::string deep = (pc / "TWO" / "DEEP").generic_string();
  const struct {
    const char* what;
    std::vector<std::string> items;
    std::string message;
  } cases[] = {
      {"two file items",
       {one + "/a.txt", one + "/A.TXT"},
       "names differing only in case are one name in SMC\nfile name : " + one + "/a.txt and " +
           one + "/A.TXT"},
      {"file items of two folders",
       {one + "/a.txt", (pc / "OTHER" / "A.TXT").generic_string()},
       "names differing only in case are one name in SMC\nfile name : " + one + "/a.txt and " +
           (pc / "OTHER" / "A.TXT").generic_string()},
      {"inside a folder item",
       {AsFolder(pc / "ONE")},
       "names differing only in case are one name in SMC\nfile name : " + one + "/A.TXT and " +
           one + "/a.txt"},
      {"folders deep inside",
       {AsFolder(pc / "TWO")},
       "names differing only in case are one name in SMC\nfolder name : " + deep + "/SUB and " +
           deep + "/sub"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ui.ClearLog();
    console.Console().ClearReceived();
    EXPECT_FALSE(ops.UploadItems(c.items, "zq:\\GAME\\", true));
    EXPECT_EQ(ui.Messages(), Lines{c.message});
    EXPECT_FALSE(CardWasWritten());
    EXPECT_FALSE(ui.Progress().visible);
  }
  EXPECT_FALSE(fs::exists(Card("GAME/TWO")));
  EXPECT_FALSE(fs::exists(Card("GAME/A.TXT")));
}

TEST(FirstCaseCollision, FindsTheFirstPairTheCardTakesForOne) {
  using Pair = std::pair<std::size_t, std::size_t>;
  const struct {
    std::vector<std::string> names;
    std::optional<Pair> pair;
  } cases[] = {
      {{}, std::nullopt},
      {{"A.TXT", "B.TXT", "AB.TXT"}, std::nullopt},
      {{"A.TXT", "B.TXT", "a.txt"}, Pair{0, 2}},
      {{"X.DAT", "b.txt", "Y.DAT", "x.dat", "B.TXT"}, Pair{0, 3}},
      // The second byte of a double-byte character is never folded: these
      // are two names (0xB0 0x41 and 0xB0 0x61).
      {{"\xB0\x41.TXT", "\xB0\x61.TXT"}, std::nullopt},
      {{"\xB0\x41x.TXT", "\xB0\x41X.TXT"}, Pair{0, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstCaseCollision(c.names), c.pair) << c.names.size();
  }
}

// A merging copy into a folder a failed copy left half-done: the files
// already whole are skipped unasked, a file of another size is asked about,
// and the rest is copied, every file byte-equal at the end.
TEST_F(CopyConflicts, AMergingUploadFinishesACopyThatStoppedHalfWay) {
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

  // The console went away and came back; the copy is run again.
  console.Unplug();
  console.Plug();
  ASSERT_TRUE(ops.ConnectDevice());
  ui.ClearLog();
  DeviceOperations& merging = ops;
  merging.SetMergeCopies(true);
  ui.ScriptReplace(ReplaceAnswer::Replace);
  EXPECT_TRUE(merging.UploadItems({AsFolder(pc / "TREE")}, "zq:\\GAME\\", true));
  EXPECT_EQ(ui.Messages(), Lines{});
  EXPECT_EQ(ui.LogOf("replace"), Lines{"replace: B.TXT"});
  for (const char* name : {"A.TXT", "B.TXT", "C.BIN", "D.TXT", "SUB/E.TXT"}) {
    EXPECT_TRUE(ReadFile(Card("GAME/TREE") / name) == ReadFile(pc / "TREE" / name)) << name;
  }
  EXPECT_EQ(merging.LastCopyTally().copied, 4);   // B, C, D, E
  EXPECT_EQ(merging.LastCopyTally().skipped, 1);  // A
}

TEST_F(CopyConflicts, AMergingDownloadFinishesACopyThatStoppedHalfWay) {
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

  console.Unplug();
  console.Plug();
  ASSERT_TRUE(ops.ConnectDevice());
  ui.ClearLog();
  DeviceOperations& merging = ops;
  merging.SetMergeCopies(true);
  ui.ScriptReplace(ReplaceAnswer::Replace);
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
TEST_F(CopyConflicts, MergingSkipsOnlyACopyThatIsCurrent) {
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
TEST_F(CopyConflicts, MergeAnswersAFolderThatExists) {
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
TEST_F(CopyConflicts, MergeAnswersAPcFolderThatExists) {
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
TEST_F(CopyConflicts, AMergingDownloadRefusesALinkedFolder) {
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
