// A copy meeting names already taken at its target: asked about, never
// written over unasked; names the card would take for one refused before
// anything is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace
}  // namespace zq
