// The person's Stop during copies, and the whole job's counts, against the
// in-process console.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "console_fixture.h"
#include "operations/job_progress.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using test::ConsoleFixture;

class Stop : public ConsoleFixture {
 protected:
  // After a stop the link serves the next command at once.
  void ExpectNextCommandServed() {
    std::uint32_t total = 0;
    std::uint32_t used = 0;
    std::uint32_t free = 0;
    EXPECT_TRUE(ops.ShowDiskInfo(total, used, free));
    EXPECT_GT(total, 0u);
  }
};

// Each stop ends with one "process canceled", nothing half-done on either
// side, what was copied before kept, and the link in step. A card file being
// replaced that the console kept as it was is left alone, and said so.
TEST_F(Stop, EachCopyStopsAtThePacketAndLeavesNothingHalfDone) {
  const std::string big(300000, 'n');  // crosses the 262144-byte block
  const std::string kept =
      "process canceled\nthe old file in SMC is unchanged\nfile name : zq:\\GAME\\BIG.BIN";
  const std::vector<std::uint8_t> bytes(big.begin(), big.end());
  struct Case {
    const char* what;
    int packets;  // progress shown before the Stop is pressed
    std::function<void()> setUp;
    std::function<bool()> copy;
    std::function<void()> check;
    std::string message = "process canceled";
  };
  const Case cases[] = {
      {"upload of a new file", 20, [&] { WriteFile(pc / "BIG.BIN", big.size(), 'n'); },
       [&] { return ops.UploadItems({(pc / "BIG.BIN").generic_string()}, "zq:\\GAME\\", true); },
       [&] { EXPECT_FALSE(fs::exists(Card("GAME/BIG.BIN"))); }},
      {"upload over a card file the console kept", 20,
       [&] {
         WriteFile(pc / "BIG.BIN", big.size(), 'n');
         WriteFile(Card("GAME/BIG.BIN"), 10, 'o');
       },
       [&] { return ops.UploadItems({(pc / "BIG.BIN").generic_string()}, "zq:\\GAME\\", true); },
       [&] { EXPECT_EQ(ReadFile(Card("GAME/BIG.BIN")), "oooooooooo"); }, kept},
      {"a package's send over a card file the console kept", 20,
       [&] { WriteFile(Card("GAME/BIG.BIN"), 10, 'o'); },
       [&] { return ops.UploadBuffer(bytes, "zq:\\GAME", "BIG.BIN", true); },
       [&] { EXPECT_EQ(ReadFile(Card("GAME/BIG.BIN")), "oooooooooo"); }, kept},
      // A console that writes as the data comes: its part goes.
      {"upload over a card file the console wrote over", 20,
       [&] {
         WriteFile(pc / "BIG.BIN", big.size(), 'n');
         WriteFile(Card("GAME/BIG.BIN"), 10, 'o');
         ui.onPacket = [&] { WriteFile(Card("GAME/BIG.BIN"), 7, 'n'); };
       },
       [&] { return ops.UploadItems({(pc / "BIG.BIN").generic_string()}, "zq:\\GAME\\", true); },
       [&] { EXPECT_FALSE(fs::exists(Card("GAME/BIG.BIN"))); }},
      {"download over a PC file", 30,
       [&] {
         WriteFile(Card("GAME/BIG.BIN"), big.size(), 'n');
         WriteFile(pc / "BIG.BIN", 5, 'o');
       },
       [&] { return ops.DownloadItems({"zq:\\GAME\\BIG.BIN"}, AsFolder(pc.Path()), true); },
       [&] {
         EXPECT_EQ(ReadFile(pc / "BIG.BIN"), "ooooo");
         EXPECT_EQ(std::distance(fs::directory_iterator(pc.Path()), fs::directory_iterator()), 1);
       }},
      {"upload of a folder", 6,
       [&] {
         for (const char* name : {"A.SAV", "B.SAV", "C.SAV"}) {
           WriteFile(pc / "SAVES" / name, 1000, name[0]);
         }
       },
       [&] { return ops.UploadItems({AsFolder(pc / "SAVES")}, "zq:\\GAME\\", true); },
       [&] {
         EXPECT_EQ(ReadFile(Card("GAME/SAVES/A.SAV")), std::string(1000, 'A'));
         EXPECT_FALSE(fs::exists(Card("GAME/SAVES/B.SAV")));
         EXPECT_FALSE(fs::exists(Card("GAME/SAVES/C.SAV")));
         // Counted as stopped, not failed.
         EXPECT_EQ(ops.LastCopyTally().copied, 1);
         EXPECT_TRUE(ops.LastCopyTally().stopped);
       }},
      {"download of a folder", 6,
       [&] {
         for (const char* name : {"A.SAV", "B.SAV", "C.SAV"}) {
           WriteFile(Card("GAME/SAVES") / name, 1000, name[0]);
         }
       },
       [&] { return ops.DownloadItems({"zq:\\GAME\\SAVES\\"}, AsFolder(pc.Path()), true); },
       [&] {
         EXPECT_EQ(ReadFile(pc / "SAVES" / "A.SAV"), std::string(1000, 'A'));
         EXPECT_FALSE(fs::exists(pc / "SAVES" / "B.SAV"));
         EXPECT_FALSE(fs::exists(pc / "SAVES" / "C.SAV"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Card("GAME"));
    fs::create_directories(Card("GAME"));
    fs::remove_all(pc.Path());
    fs::create_directories(pc.Path());
    c.setUp();
    ui.ClearLog();
    ui.ScriptStopAfterPackets(c.packets);
    // The person chose to replace a file of the same name, then stopped.
    ui.ScriptReplace(ReplaceAnswer::Replace);
    EXPECT_FALSE(c.copy());
    EXPECT_TRUE(ops.Stopped());
    EXPECT_EQ(ui.Messages(), (Lines{c.message}));
    EXPECT_FALSE(ui.Progress().visible);
    ui.onPacket = nullptr;
    c.check();
    ui.ClearLog();
    ExpectNextCommandServed();
    EXPECT_TRUE(ui.Messages().empty());
  }
}

// The job of a folder copy is counted before the first write, in both
// directions (a download's from the card's listing), and each file moves it on.
TEST_F(Stop, AFolderCopyShowsTheWholeJob) {
  WriteFile(pc / "SAVES" / "A.SAV", 1000, 'a');
  WriteFile(pc / "SAVES" / "SUB" / "B.SAV", 2000, 'b');
  WriteFile(pc / "ONE.SAV", 500, 'c');
  ASSERT_TRUE(ops.UploadItems({AsFolder(pc / "SAVES"), (pc / "ONE.SAV").generic_string()},
                              "zq:\\GAME\\", true));
  ASSERT_FALSE(ui.Jobs().empty());
  const JobProgress first = ui.Jobs().front();
  EXPECT_EQ(first.files, 3u);
  EXPECT_EQ(first.bytes, 3500u);
  EXPECT_EQ(first.file, 0u);  // shown before the first write
  EXPECT_EQ(ui.Jobs().back().file, 3u);
  EXPECT_EQ(ui.Jobs().back().done, 3500u);
  EXPECT_FALSE(ui.Progress().job.has_value());  // cleared at the end

  const std::size_t uploaded = ui.Jobs().size();
  fs::create_directories(pc / "back");
  ASSERT_TRUE(
      ops.DownloadItems({"zq:\\GAME\\SAVES\\", "zq:\\GAME\\ONE.SAV"}, AsFolder(pc / "back"), true));
  const JobProgress download = ui.Jobs()[uploaded];
  EXPECT_EQ(download.files, 3u);
  EXPECT_EQ(download.bytes, 3500u);
  EXPECT_EQ(ui.Jobs().back().done, 3500u);
  EXPECT_EQ(ReadFile(pc / "back" / "SAVES" / "SUB" / "B.SAV"), std::string(2000, 'b'));

  // A single file is no job of its own: its counter says it all.
  const std::size_t before = ui.Jobs().size();
  ASSERT_TRUE(ops.UploadItems({(pc / "ONE.SAV").generic_string()}, "zq:\\MP3\\", true));
  EXPECT_EQ(ui.Jobs().size(), before);
}

TEST(JobTexts, CountsBytesAndPace) {
  struct Case {
    JobProgress job;
    double seconds;
    const char* file;
    const char* bytes;
    const char* pace;
  };
  const Case cases[] = {
      {{240, 20971520, 12, 1258291},
       10.0,
       "file 12 of 240",
       "1.2 of 20.0 MB",
       "122.9 KB/s, 2:37 left"},
      {{3, 900, 1, 300}, 4.0, "file 1 of 3", "300 of 900 bytes", "0.1 KB/s, 0:08 left"},
      {{3, 3000, 2, 1500}, 2.9, "file 2 of 3", "1.5 of 2.9 KB", ""},  // too early for a pace
      {{2, 4096, 1, 0}, 5.0, "file 1 of 2", "0.0 of 4.0 KB", ""},     // nothing moved yet
      {{1, 4294967295u, 1, 1}, 3.0, "file 1 of 1", "0.0 of 4096.0 MB", "0.0 KB/s, >24h left"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JobFileText(c.job), c.file);
    EXPECT_EQ(JobBytesText(c.job), c.bytes);
    EXPECT_EQ(JobPaceText(c.job, c.seconds), c.pace) << c.file;
  }
}

// Each step shows only its own texts: nothing of the copy before stays
// under a new folder's caption, and the checks of a paste show no placeholder.
TEST_F(Stop, EachStepShowsOnlyItsOwnTexts) {
  WriteFile(pc / "A.TXT", 18);
  ASSERT_TRUE(ops.UploadFile((pc / "A.TXT").generic_string(), "zq:\\GAME", false));
  EXPECT_EQ(ui.Progress().byteCounter, "18 / 18 Bytes");
  ASSERT_TRUE(ops.CreateRemoteFolder("zq:\\GAME\\NEW", false));
  EXPECT_EQ(ui.Progress().caption, "now creating...");
  EXPECT_EQ(ui.Progress().byteCounter, "");
  EXPECT_EQ(ui.Progress().position, 0u);
  EXPECT_FALSE(ui.Progress().stoppable);
  ui.HideProgress();

  // Too little room: the message comes over the paste's own caption.
  console.Console().AddFault(emu::Fault::Patch(0x20, 0, 9, {0, 0, 0, 0}));
  EXPECT_FALSE(ops.UploadItems({(pc / "A.TXT").generic_string()}, "zq:\\GAME\\", false));
  EXPECT_EQ(ui.Messages().back(), "insufficient space in SMC");
  EXPECT_EQ(ui.Progress().caption, "now copying...");
  EXPECT_EQ(ui.Progress().line, "");
  EXPECT_EQ(ui.Progress().byteCounter, "");
}

}  // namespace
}  // namespace zq
