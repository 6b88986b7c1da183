/*
 * Tests the rules behind the file views with plain inputs and expected outputs, no window
 * involved. They cover folder parents and game data folders, the row texts and icons of console
 * entries, and column sorting and its direction. They also cover selection, removal and new-folder
 * checks, context-menu graying, and listing failure messages. The last test compares a cached
 * local date formatter with a per-time lookup across several time zones.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "support/environment.h"
#include "views/rules/folder_path.h"
#include "views/rules/list_sorter.h"
#include "views/rules/listing_rules.h"
#include "views/rules/row_texts.h"
#include "views/rules/selection_rules.h"

namespace zq {
namespace {

// Console paths use backslashes and PC paths use slashes; both keep their trailing separator. A
// root, or the empty string, is returned unchanged.
TEST(FolderPath, ParentOfConsoleAndPcFoldersStopsAtTheRoot) {
  EXPECT_EQ(ParentFolderPath("zq:\\game\\race\\"), "zq:\\game\\");
  EXPECT_EQ(ParentFolderPath("zq:\\mp3\\"), "zq:\\");
  EXPECT_EQ(ParentFolderPath("zq:\\"), "zq:\\");  // a root shows itself again
  EXPECT_EQ(ParentFolderPath("/home/me/music/"), "/home/me/");
  EXPECT_EQ(ParentFolderPath("/home/"), "/");
  EXPECT_EQ(ParentFolderPath("/"), "/");
  EXPECT_EQ(ParentFolderPath(""), "");
}

// A game data folder is exactly one level below zq:\game\, matched without regard to case. In ZQ
// mode only ZQUSER is shown there. Every entry is shown elsewhere, or when ZQ mode is off.
TEST(FolderPath, ZqModeShowsOnlyZquserInAGamesOwnFolder) {
  EXPECT_TRUE(IsGameDataFolder("zq:\\game\\race\\"));
  EXPECT_TRUE(IsGameDataFolder("ZQ:\\GAME\\RACE\\"));
  EXPECT_FALSE(IsGameDataFolder("zq:\\game\\"));
  EXPECT_FALSE(IsGameDataFolder("zq:\\game\\race\\zquser\\"));
  EXPECT_FALSE(IsGameDataFolder("zq:\\mp3\\race\\"));

  EXPECT_TRUE(ShowEntry(true, "zq:\\game\\race\\", "ZQUSER"));
  EXPECT_FALSE(ShowEntry(true, "zq:\\game\\race\\", "DATA"));
  EXPECT_TRUE(ShowEntry(false, "zq:\\game\\race\\", "DATA"));
  EXPECT_TRUE(ShowEntry(true, "zq:\\game\\", "RACE.ZXE"));
  EXPECT_TRUE(ShowEntry(true, "zq:\\game\\race\\zquser\\", "SAVE.DAT"));
}

// Sizes are divided by 1024 and rounded down, so 1023 bytes is 0KB. The largest 32-bit value,
// 4294967295, gives 4194303KB.
TEST(RowTexts, SizesAreWholeKilobytesRoundedDown) {
  EXPECT_EQ(SizeText(0), "0KB");
  EXPECT_EQ(SizeText(1000), "0KB");
  EXPECT_EQ(SizeText(1023), "0KB");
  EXPECT_EQ(SizeText(1024), "1KB");
  EXPECT_EQ(SizeText(4294967295U), "4194303KB");
}

TEST(RowTexts, ConsoleEntriesBecomeRowsAsTheTableSays) {
  // Type 0 makes a file row and type 1 a folder row. The lowercase .zxe extension still gives the
  // SMC file type and the executable icon, and date fields are zero-padded to two digits.
  RemoteEntry file;
  file.type = 0;
  file.name = "RACE.zxe";
  file.size = 1023;
  file.year = 2026;
  file.month = 3;
  file.day = 4;
  file.hour = 5;
  file.minute = 6;
  const RowTexts fileRow = RowForRemoteEntry(file);
  EXPECT_EQ(fileRow.rawName, "RACE.zxe");
  EXPECT_EQ(fileRow.size, "0KB");
  EXPECT_EQ(fileRow.type, "SMC file");
  EXPECT_EQ(fileRow.modified, "2026-03-04 05:06");
  EXPECT_EQ(fileRow.icon, RowIcon::Executable);

  // The entry is copied from the file so that only its type and name differ. A folder row's size
  // text is empty.
  RemoteEntry folder = file;
  folder.type = 1;
  folder.name = "MP3";
  const RowTexts folderRow = RowForRemoteEntry(folder);
  EXPECT_EQ(folderRow.size, "");
  EXPECT_EQ(folderRow.type, "folder");
  EXPECT_EQ(folderRow.icon, RowIcon::Folder);

  const RowTexts parent = ParentRow();
  EXPECT_EQ(parent.rawName, "..");
  EXPECT_EQ(parent.type, "folder");
  EXPECT_TRUE(parent.size.empty() && parent.modified.empty());
}

// Only the text after the last dot counts, so "x.tar.zxe" is executable and "mp3.txt" is not an
// MP3. A name without a dot is a plain console file. IsFolderRow matches "FOLDER" regardless of
// case.
TEST(RowTexts, ConsoleFileIconsGoByTheLastExtension) {
  EXPECT_EQ(ConsoleFileIcon("A.ZXC"), RowIcon::Executable);
  EXPECT_EQ(ConsoleFileIcon("song.mp3"), RowIcon::Mp3File);
  EXPECT_EQ(ConsoleFileIcon("mp3.txt"), RowIcon::ConsoleFile);
  EXPECT_EQ(ConsoleFileIcon("README"), RowIcon::ConsoleFile);
  EXPECT_EQ(ConsoleFileIcon("x.tar.zxe"), RowIcon::Executable);
  EXPECT_TRUE(IsFolderRow("FOLDER"));
  EXPECT_FALSE(IsFolderRow("SMC file"));
}

TEST(ListSorter, NumbersTextsAndDates) {
  // The digits in front of the unit are read, and a text that does not start with a digit gives 0.
  EXPECT_EQ(LeadingNumber("12KB"), 12);
  EXPECT_EQ(LeadingNumber(""), 0);
  EXPECT_EQ(LeadingNumber("KB"), 0);
  // A folder's empty size sorts as 0, so it ties with "0KB" and comes before "1KB".
  EXPECT_LT(CompareRows(SortKind::Number, "", "1KB"), 0);  // a folder's empty size sorts as 0
  EXPECT_EQ(CompareRows(SortKind::Number, "", "0KB"), 0);
  EXPECT_GT(CompareRows(SortKind::Number, "100KB", "99KB"), 0);

  // Text compares ignore case, and a prefix sorts before the longer text.
  EXPECT_EQ(CompareRows(SortKind::Text, "Music", "MUSIC"), 0);
  EXPECT_LT(CompareRows(SortKind::Text, "apple", "Banana"), 0);
  EXPECT_LT(CompareRows(SortKind::Text, "ab", "abc"), 0);

  EXPECT_LT(CompareRows(SortKind::DateTime, "2026-01-02 03:04", "2026-01-02 03:05"), 0);
  EXPECT_GT(CompareRows(SortKind::DateTime, "2027-01-01 00:00", "2026-12-31 23:59"), 0);
  EXPECT_EQ(CompareRows(SortKind::DateTime, "2026-01-02 03:04", "2026-01-02 03:04"), 0);
  // A month outside 1 to 12 or a text that is not a date gives no parsed value.
  EXPECT_FALSE(ParseDateTime("2026-13-02 03:04"));
  EXPECT_FALSE(ParseDateTime("yesterday"));
}

TEST(ListSorter, UnparsableDatesKeepAConsistentOrderInBothDirections) {
  // An ordering that says "a before b" and "b before a" at once breaks sorting.
  const char* dates[] = {"", "2026-01-02 03:04", "bad", "2025-05-05 05:05"};
  for (const char* a : dates) {
    for (const char* b : dates) {
      // Each ordered pair is compared both ways, including a text with itself. Swapping the
      // arguments must negate the result, even for empty and unparsable dates.
      const int forward = CompareRows(SortKind::DateTime, a, b);
      const int backward = CompareRows(SortKind::DateTime, b, a);
      EXPECT_EQ(forward, -backward) << a << " / " << b;
    }
  }
}

TEST(ListSorter, EachSortByAColumnTogglesItsDirection) {
  // Every column starts out descending. Toggling returns the new direction, and toggling column 1
  // leaves column 0 as it was.
  SortDirections directions;
  EXPECT_FALSE(directions.Ascending(1));
  EXPECT_TRUE(directions.Toggle(1));
  EXPECT_FALSE(directions.Toggle(1));
  EXPECT_FALSE(directions.Ascending(0));
  // Columns 0 to 3 sort as name text, size number, type text and modified date.
  EXPECT_EQ(SortKindOfColumn(0), SortKind::Text);
  EXPECT_EQ(SortKindOfColumn(1), SortKind::Number);
  EXPECT_EQ(SortKindOfColumn(2), SortKind::Text);
  EXPECT_EQ(SortKindOfColumn(3), SortKind::DateTime);
}

TEST(Selection, CopyCollectsFullPathsAndSkipsTheParentRow) {
  // A folder gets the trailing separator of its side, a backslash on the console and a slash on
  // the PC. The ".." row is dropped, and an empty selection gives no paths.
  const auto console =
      CollectSelection("zq:\\game\\", {{"..", true}, {"RACE", true}, {"RACE.ZXE", false}});
  EXPECT_EQ(console, (std::vector<std::string>{"zq:\\game\\RACE\\", "zq:\\game\\RACE.ZXE"}));
  const auto pc = CollectSelection("/home/me/", {{"music", true}, {"a.mp3", false}});
  EXPECT_EQ(pc, (std::vector<std::string>{"/home/me/music/", "/home/me/a.mp3"}));
  EXPECT_TRUE(CollectSelection("zq:\\", {}).empty());
}

// Up to three names are listed and the rest are only counted. ".." is neither counted nor named,
// and an empty list gets its own sentence.
TEST(Selection, TheRemovalDetailCountsAndNamesTheFirstItems) {
  const struct {
    std::vector<std::string> names;
    const char* detail;
  } cases[] = {
      {{"ONE.MP3"}, "1 item will be removed: ONE.MP3"},
      {{"..", "A", "B"}, "2 items will be removed: A, B"},
      {{"A", "B", "C", "D", "E"}, "5 items will be removed: A, B, C and 2 more"},
      {{}, "Nothing is selected: nothing will be removed."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RemovalDetail(c.names), c.detail);
  }
}

// The name is compared without regard to case to the existing names, so "mp3" clashes with "MP3".
// Names longer than eight bytes are refused.
TEST(Selection, NewConsoleFolderChecks) {
  const std::vector<std::string> others = {"..", "MP3", "GAME"};
  EXPECT_EQ(CheckNewConsoleFolder("mp3", others), NewFolderVerdict::AlreadyExists);
  EXPECT_EQ(CheckNewConsoleFolder("ABCDEFGHI", others), NewFolderVerdict::TooLong);
  EXPECT_EQ(CheckNewConsoleFolder("ABCDEFGH", others), NewFolderVerdict::Create);
  EXPECT_EQ(CheckNewConsoleFolder("", others), NewFolderVerdict::Empty);
  // The second byte of a Korean character is no letter: B0 61 is not B0 41.
  EXPECT_EQ(CheckNewConsoleFolder("\xB0\x61", {"\xB0\x41"}), NewFolderVerdict::Create);
  // Single-byte letters after a double-byte character are still folded, so "Ab" matches "aB".
  EXPECT_TRUE(
      SameNameIgnoringCase("\xB0\x41"
                           "Ab",
                           "\xB0\x41"
                           "aB"));
  // Two double-byte characters count four bytes of the eight.
  EXPECT_EQ(CheckNewConsoleFolder("\xB0\xA1\xB0\xA2XYZ", others), NewFolderVerdict::Create);
  EXPECT_EQ(CheckNewConsoleFolder("\xB0\xA1\xB0\xA2\xB0\xA3XYZ", others),
            NewFolderVerdict::TooLong);
}

TEST(Selection, ContextMenuGraying) {
  // With nothing selected only the new-folder entry is enabled. The last argument comes back
  // unchanged as checkedStyle.
  auto none = ContextMenuFor(false, false, true, 1);
  EXPECT_TRUE(none.newFolder);
  EXPECT_FALSE(none.copy);
  EXPECT_FALSE(none.remove);
  EXPECT_FALSE(none.paste);
  EXPECT_EQ(none.checkedStyle, 1);

  // With a selection, copy, remove and paste are enabled and the new-folder entry is not.
  auto selected = ContextMenuFor(true, false, false, 3);
  EXPECT_FALSE(selected.newFolder);
  EXPECT_TRUE(selected.copy && selected.remove && selected.paste);
  EXPECT_EQ(selected.checkedStyle, 3);

  EXPECT_FALSE(ContextMenuFor(false, true, true, 0).newFolder);  // ZQ mode
}

TEST(Listing, FailureMessagesAndNamesThatCannotBeRows) {
  // Known codes map to their texts: -1 timed out, -3 canceled, -9 communication, -10 unformatted,
  // -19 a console error. Any other code, such as -5 or -20, is an unknown error.
  EXPECT_EQ(ListingFailureMessage(-19), "an error occurred in ZQ61 during process");
  EXPECT_EQ(ListingFailureMessage(-10), "unformatted SMC");
  EXPECT_EQ(ListingFailureMessage(-9), "communication error occurred");
  EXPECT_EQ(ListingFailureMessage(-5), "unknown error occurred");
  EXPECT_EQ(ListingFailureMessage(-1), "timed out");
  EXPECT_EQ(ListingFailureMessage(-20), "unknown error occurred");
  // Without a console: what the listing does not name says so.
  EXPECT_EQ(ListingFailureMessage(-5, false), "not connected to ZQ61");
  EXPECT_EQ(ListingFailureMessage(-1, false), "timed out");
  EXPECT_EQ(ListingFailureMessage(-3), "process canceled");
  // Empty, "." and ".." names, and names holding a backslash, cannot become rows. Names with
  // double-byte characters can.
  EXPECT_FALSE(IsListableConsoleName(".."));
  EXPECT_FALSE(IsListableConsoleName("."));
  EXPECT_FALSE(IsListableConsoleName(""));
  EXPECT_FALSE(IsListableConsoleName("A\\B"));
  EXPECT_TRUE(IsListableConsoleName("\xB0\xA1.MP3"));
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// The per-quarter-hour shortcut gives the text a lookup of each time gives,
// across a day, a year's changes of offset and times before 1970.
TEST(LocalDateTexts, AgreeWithALookupOfEachTime) {
  // The old TZ is copied here so that it can be restored at the end.
  const char* saved = std::getenv("TZ");
  const std::string savedZone = saved != nullptr ? saved : "";
  for (const char* zone : {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "NPT-5:45", "IST-5:30",
                           "NZST-12NZDT,M9.5.0,M4.1.0/3"}) {
    zq::test::SetEnvironment("TZ", zone);
    // tzset is called after each change of TZ so that the local-time lookups use the new zone.
    tzset();
    LocalDateTexts texts;
    // A step of 1777 s is not a multiple of 900, so the samples land at varying points within
    // quarter hours. The range runs from about 4.6 days before to about 366 days after the base
    // time, which covers both yearly offset changes of the CET and NZ zones. Zones with 5:45 and
    // 5:30 offsets are included as well.
    for (std::int64_t t = 1'700'000'000 - 400'000; t < 1'700'000'000 + 31'600'000; t += 1'777) {
      ASSERT_EQ(texts.Of(t), LocalDateText(t)) << zone << " " << t;
    }
    // These times cover the epoch, times before it, and both sides of the quarter-hour boundary at
    // -900 s.
    for (std::int64_t t : {std::int64_t{-1}, std::int64_t{-899}, std::int64_t{-901},
                           std::int64_t{0}, std::int64_t{59}, std::int64_t{899}}) {
      EXPECT_EQ(texts.Of(t), LocalDateText(t)) << zone << " " << t;
    }
  }
  zq::test::SetEnvironment("TZ", "UTC0");
  tzset();
  // UTC gives fixed texts with the seconds dropped: 1'700'000'059 shows 22:14, not 22:15.
  EXPECT_EQ(LocalDateText(0), "1970-01-01 00:00");
  EXPECT_EQ(LocalDateText(1'700'000'059), "2023-11-14 22:14");
  // TZ is restored as it was before the test, or removed if it was unset.
  if (saved != nullptr) {
    zq::test::SetEnvironment("TZ", savedZone.c_str());
  } else {
    zq::test::SetEnvironment("TZ", nullptr);
  }
  tzset();
}

}  // namespace
}  // namespace zq
