// put and get meeting files and folders already at their target: cp's
// conventions (replace, -n, -i) and --merge finishing a copy that failed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/cli_fixture.h"
#include "platform/utf8_path.h"

namespace zq::test {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

class CliCopyConflictsTest : public CliTest {};

struct OptionCase {
  std::vector<std::string> options;
  bool replaced;
  std::string summary;  // standard output
  bool asked;           // the question was written to standard error
};

const OptionCase kOptionCases[] = {
    {{}, true, "", false},
    {{"-n"}, false, "copied 0, skipped 1, failed 0\n", false},
    {{"--no-clobber"}, false, "copied 0, skipped 1, failed 0\n", false},
    // Without a terminal nobody can answer: the file is left.
    {{"-i"}, false, "copied 0, skipped 1, failed 0\n", true},
    {{"--interactive", "--yes"}, true, "copied 1, skipped 0, failed 0\n", true},
    {{"-i", "-n"}, false, "copied 0, skipped 1, failed 0\n", false},  // the last wins
};

TEST_F(CliCopyConflictsTest, PutReplacesAsCpDoes) {
  StartConsole();
  WriteText(Pc() / "SAVE.DAT", "new content");
  for (const OptionCase& c : kOptionCases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    WriteText(Card() / "GAME" / "save.dat", "old");
    std::vector<std::string> arguments = {"put"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.insert(arguments.end(), {Utf8OfPath(Pc() / "SAVE.DAT"), "zq:\\GAME"});
    const CliRun run = Cli(arguments);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(ReadText(Card() / "GAME" / "save.dat"), c.replaced ? "new content" : "old");
    EXPECT_EQ(run.out, c.summary);
    EXPECT_EQ(run.err.find("same file already exists\nfile name : zq:\\GAME\\SAVE.DAT\n"
                           "existing file: 3 bytes, ") != std::string::npos,
              c.asked)
        << run.err;
    EXPECT_EQ(run.err.find("the old file may be lost") != std::string::npos, c.asked);
  }
}

TEST_F(CliCopyConflictsTest, GetReplacesAsCpDoes) {
  StartConsole();
  WriteText(Card() / "GAME" / "SAVE.DAT", "new content");
  for (const OptionCase& c : kOptionCases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    WriteText(Pc() / "SAVE.DAT", "old");
    std::vector<std::string> arguments = {"get"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.insert(arguments.end(), {"zq:\\GAME\\SAVE.DAT", Utf8OfPath(Pc())});
    const CliRun run = Cli(arguments);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(ReadText(Pc() / "SAVE.DAT"), c.replaced ? "new content" : "old");
    EXPECT_EQ(run.out, c.summary);
    EXPECT_EQ(run.err.find("same file already exists\nfile name : " + PcText(Pc() / "SAVE.DAT") +
                           "\nexisting file: 3 bytes, ") != std::string::npos,
              c.asked)
        << run.err;
    EXPECT_EQ(run.err.find("lost"), std::string::npos);
  }
}

// A folder copy that failed half-way is finished by running it again with
// --merge: what arrived whole is skipped, the rest is copied.
TEST_F(CliCopyConflictsTest, MergeFinishesAPutThatFailedHalfWay) {
  // The send of C.BIN, the only file of two blocks, fails after its data.
  StartConsole({"--fault", "code:0xD0:6:0xFF"});
  for (const char* name : {"A.TXT", "B.TXT", "D.TXT"}) {
    WriteText(Pc() / "TREE" / name, std::string(700, name[0]));
  }
  WriteText(Pc() / "TREE" / "C.BIN", std::string(300000, 'c'));
  WriteText(Pc() / "TREE" / "SUB" / "E.TXT", "e");
  const auto original = Tree(Pc() / "TREE");

  const CliRun failed = Cli({"-q", "put", Utf8OfPath(Pc() / "TREE"), "zq:\\GAME"});
  EXPECT_EQ(failed.exitStatus, 1);
  EXPECT_FALSE(fs::exists(Card() / "GAME" / "TREE" / "D.TXT"));
  const CliRun again = Cli({"-q", "put", Utf8OfPath(Pc() / "TREE"), "zq:\\GAME"});
  EXPECT_EQ(again.err, "same folder already exists\nfolder name : zq:\\GAME\\TREE\n");

  const CliRun merged = Cli({"-q", "put", "--merge", Utf8OfPath(Pc() / "TREE"), "zq:\\GAME"});
  EXPECT_EQ(merged.exitStatus, 0) << merged.err;
  EXPECT_EQ(merged.out, "copied 3, skipped 2, failed 0\n");
  EXPECT_TRUE(Tree(Card() / "GAME" / "TREE") == original);
}

// Files --merge leaves are named with --verbose and leave the job's counts:
// the one file copied is the whole job.
TEST_F(CliCopyConflictsTest, MergeNamesTheFilesItSkipsAndCountsOnlyTheRest) {
  StartConsole();
  for (const char* name : {"A.SAV", "B.SAV", "C.SAV"}) {
    WriteText(Pc() / "TREE" / name, std::string(1000, name[0]));
  }
  for (const char* name : {"A.SAV", "B.SAV"}) {  // copied after the PC's were written
    WriteText(Card() / "GAME" / "TREE" / name, std::string(1000, name[0]));
  }
  const CliRun run = Cli({"put", "--merge", "-v", Utf8OfPath(Pc() / "TREE"), "zq:\\GAME"});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_THAT(run.out, ::testing::EndsWith("copied 1, skipped 2, failed 0\n"));
  EXPECT_THAT(run.err, HasSubstr("skipped zq:\\GAME\\TREE\\A.SAV\n"));
  EXPECT_THAT(run.err, HasSubstr("skipped zq:\\GAME\\TREE\\B.SAV\n"));
  EXPECT_THAT(run.err, HasSubstr("[file 1 of 1, 1000 of 1000 bytes] C.SAV  1000 bytes\n"));
}

TEST_F(CliCopyConflictsTest, MergeFinishesAGetThatFailedHalfWay) {
  // The ninth reply of a receive, a data packet only C.BIN has, comes short.
  StartConsole({"--fault", "short:0x70:8:10"});
  for (const char* name : {"A.TXT", "B.TXT", "D.TXT"}) {
    WriteText(Card() / "GAME" / "TREE" / name, std::string(700, name[0]));
  }
  WriteText(Card() / "GAME" / "TREE" / "C.BIN", std::string(4000, 'c'));
  WriteText(Card() / "GAME" / "TREE" / "SUB" / "E.TXT", "e");
  const auto original = Tree(Card() / "GAME" / "TREE");

  const CliRun failed = Cli({"-q", "get", "zq:\\GAME\\TREE\\", Utf8OfPath(Pc())});
  EXPECT_EQ(failed.exitStatus, 1);
  EXPECT_FALSE(fs::exists(Pc() / "TREE" / "C.BIN"));

  const CliRun merged = Cli({"-q", "get", "--merge", "zq:\\GAME\\TREE\\", Utf8OfPath(Pc())});
  EXPECT_EQ(merged.exitStatus, 0) << merged.err;
  EXPECT_THAT(merged.out, HasSubstr(", failed 0\n"));
  EXPECT_TRUE(Tree(Pc() / "TREE") == original);
  // Run once more, everything is there whole.
  const CliRun whole = Cli({"-q", "get", "--merge", "zq:\\GAME\\TREE\\", Utf8OfPath(Pc())});
  EXPECT_EQ(whole.out, "copied 0, skipped 5, failed 0\n");
}

// Two PC names that the card would hold as one file write nothing.
TEST_F(CliCopyConflictsTest, NamesDifferingOnlyInCaseWriteNothing) {
  StartConsole();
  WriteText(Pc() / "PAIR" / "a.txt", "1");
  WriteText(Pc() / "PAIR" / "A.TXT", "2");
  if (std::distance(std::filesystem::directory_iterator(Pc() / "PAIR"),
                    std::filesystem::directory_iterator()) < 2) {
    GTEST_SKIP() << "this file system holds no two names differing only in case";
  }
  const auto before = Tree(Card());
  const CliRun put = Cli({"put", Utf8OfPath(Pc() / "PAIR"), "zq:\\GAME"});
  EXPECT_EQ(put.exitStatus, 1);
  const std::string pair = PcText(Pc() / "PAIR");
  EXPECT_EQ(put.err, "names differing only in case are one name in SMC\nfile name : " + pair +
                         "/A.TXT and " + pair + "/a.txt\n");
  EXPECT_EQ(Tree(Card()), before);
}

}  // namespace
}  // namespace zq::test
