// PC files and folders named in Korean, reached through UTF-8 paths by every
// file service of the platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/file_times.h"
#include "platform/folder_entry_stats.h"
#include "platform/local_file.h"
#include "platform/local_time.h"
#include "platform/pc_subfolders.h"
#include "platform/replace_file.h"
#include "platform/utf8_path.h"
#include "support/temp_dir.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

// Both names hold multibyte UTF-8, and the folder name also holds a space. Any step that pushed
// them through a single-byte or code-page conversion would change the bytes found on disk.
constexpr char kFolder[] = "\xED\x95\x9C\xEA\xB8\x80 \xED\x8F\xB4\xEB\x8D\x94";  // "한글 폴더"
constexpr char kSong[] = "\xEB\x85\xB8\xEB\x9E\x98.mp3";                         // "노래.mp3"

// The platform functions take UTF-8 strings, while std::filesystem works on fs::path built with
// PathFromUtf8, so this converts back for each call.
std::string Utf8(const fs::path& path) {
  return Utf8OfPath(path);
}

class KoreanPaths : public ::testing::Test {
 protected:
  // Each test starts with one Korean-named folder holding one Korean-named file. The file's 13
  // bytes of text are the size every check below expects.
  void SetUp() override {
    folder = root.Path() / PathFromUtf8(kFolder);
    fs::create_directory(folder);
    song = folder / PathFromUtf8(kSong);
    std::ofstream(song, std::ios::binary) << "ID3-and-audio";
  }
  // root is built before SetUp runs, so folder and song can be placed under its path.
  test::TempDir root{"zq-korean"};
  fs::path folder;
  fs::path song;
};

TEST_F(KoreanPaths, ListingSizesAndTimesReachTheNames) {
  // The names on the disk are the very Korean names, not a code page's guess.
  std::vector<std::string> names;
  // root holds only the folder made in SetUp, so the listing must give exactly that one UTF-8
  // name.
  for (const auto& entry : fs::directory_iterator(root.Path())) {
    names.push_back(Utf8(entry.path().filename()));
  }
  EXPECT_EQ(names, std::vector<std::string>{kFolder});
  // The root has the Korean folder as a subfolder, and the folder holding only the song has none.
  // Once a subfolder is added, the answer turns true, even with a trailing slash.
  EXPECT_TRUE(HasSubfolder(Utf8(root.Path())));
  EXPECT_FALSE(HasSubfolder(Utf8(folder)));
  fs::create_directory(folder / PathFromUtf8("\xEC\x95\x88"));  // "안"
  EXPECT_TRUE(HasSubfolder(Utf8(folder) + "/"));

  // The write time is moved 400 days back, so a timestamp that ignored it, or read the wrong file,
  // would be far off. The one-hour tolerance below covers whole-second truncation and the time
  // spent between the clock reads.
  const auto when = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
  fs::last_write_time(song, when);
  // The folder's entries are read once, and Of then looks one up by its UTF-8 name. An unknown
  // name and an empty name both give no entry.
  const FolderEntryStats stats(Utf8(folder));
  const auto entry = stats.Of(kSong);
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->size, 13u);
  const std::optional<std::int64_t> seconds = LastWriteSeconds(Utf8(song));
  ASSERT_TRUE(seconds.has_value());
  // The folder listing and the direct lookup must report the same second.
  EXPECT_EQ(entry->lastWriteSeconds, *seconds);
  const auto age = std::chrono::system_clock::now() -
                   std::chrono::system_clock::time_point(std::chrono::seconds(*seconds));
  const double hours = std::chrono::duration<double, std::ratio<3600>>(age).count();
  EXPECT_NEAR(hours, 24 * 400, 1);
  EXPECT_FALSE(stats.Of("\xEC\x97\x86\xEC\x9D\x8C.mp3").has_value());  // "없음.mp3"
  EXPECT_FALSE(stats.Of("").has_value());
  EXPECT_FALSE(LastWriteSeconds(Utf8(folder / "missing")).has_value());
}

TEST_F(KoreanPaths, FileFactsTellFilesFoldersAndNothing) {
  // A regular file reports its size and the same write time as LastWriteSeconds. A folder reports
  // size 0, and a missing path gives no result whatever the second argument is.
  const auto file = LocalFileInfoOf(song);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->kind, LocalFileInfo::Kind::kRegular);
  EXPECT_EQ(file->size, 13u);
  EXPECT_EQ(file->lastWriteSeconds, LastWriteSeconds(Utf8(song)));
  const auto dir = LocalFileInfoOf(folder);
  ASSERT_TRUE(dir.has_value());
  EXPECT_EQ(dir->kind, LocalFileInfo::Kind::kFolder);
  EXPECT_EQ(dir->size, 0u);
  EXPECT_FALSE(LocalFileInfoOf(folder / "missing").has_value());
  EXPECT_FALSE(LocalFileInfoOf(folder / "missing", false).has_value());
  EXPECT_EQ(LocalFileInfoOf(song, false)->kind, LocalFileInfo::Kind::kRegular);
}

TEST_F(KoreanPaths, WholeFilesReadOrSayWhyNot) {
  // out and error are filled in advance, so the checks prove that success replaces the contents
  // and sets error to 0.
  std::vector<std::uint8_t> out{1, 2, 3};
  int error = -1;
  EXPECT_EQ(ReadWholeLocalFile(Utf8(song), 1000, out, error), LocalReadResult::kOk);
  EXPECT_EQ(std::string(out.begin(), out.end()), "ID3-and-audio");
  EXPECT_EQ(error, 0);

  struct Case {
    const char* what;
    std::string path;
    std::uint64_t largest;
    LocalReadResult result;
    int error;
  };
  // A missing file or a missing parent fails at open with ENOENT. A folder fails at read, and its
  // error is not checked (-1 skips the check). A 13-byte file with a limit of 12 also fails at
  // read, with error 0 because no system call failed.
  const Case cases[] = {
      {"missing", Utf8(folder / "missing"), 1000, LocalReadResult::kOpenFailed, ENOENT},
      {"in a missing folder", Utf8(folder / "none" / "x"), 1000, LocalReadResult::kOpenFailed,
       ENOENT},
      {"a folder", Utf8(folder), 1000, LocalReadResult::kReadFailed, -1},
      {"larger than allowed", Utf8(song), 12, LocalReadResult::kReadFailed, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // out is reset to one byte each time, so the empty check proves that every failure clears it.
    out = {9};
    EXPECT_EQ(ReadWholeLocalFile(c.path, c.largest, out, error), c.result);
    EXPECT_TRUE(out.empty());
    if (c.error >= 0) {
      EXPECT_EQ(error, c.error);
    }
  }
  // An empty file read with a limit of 0 succeeds, which shows the limit is the largest size
  // allowed, inclusive.
  ASSERT_EQ(ReplaceFile(folder / "empty", {}), ReplaceResult::kOk);
  out = {9};
  EXPECT_EQ(ReadWholeLocalFile(Utf8(folder / "empty"), 0, out, error), LocalReadResult::kOk);
  EXPECT_TRUE(out.empty());
}

TEST_F(KoreanPaths, PositionedReadsStopAtTheEnd) {
  // ReadAt returns how many bytes it placed in the buffer, at most the buffer's size. At offset 4
  // it reads 5 bytes. At offset 10 only 3 of the 13 remain. At offset 13 and beyond it reads 0.
  const PositionedReader reader(Utf8(song));
  ASSERT_TRUE(reader.IsOpen());
  ASSERT_TRUE(reader.Info().has_value());
  EXPECT_EQ(reader.Info()->kind, LocalFileInfo::Kind::kRegular);
  EXPECT_EQ(reader.Info()->size, 13u);
  std::vector<std::uint8_t> part(5);
  EXPECT_EQ(reader.ReadAt(4, part), 5);
  EXPECT_EQ(std::string(part.begin(), part.end()), "and-a");
  EXPECT_EQ(reader.ReadAt(10, part), 3);
  EXPECT_EQ(std::string(part.begin(), part.begin() + 3), "dio");
  EXPECT_EQ(reader.ReadAt(13, part), 0);
  EXPECT_EQ(reader.ReadAt(1000, part), 0);

  EXPECT_FALSE(PositionedReader(Utf8(folder / "missing")).IsOpen());
  // Whether a folder can be opened for reading differs between systems. Only when it opens must
  // Info call it a folder.
  const PositionedReader dir(Utf8(folder));
  if (dir.IsOpen()) {
    ASSERT_TRUE(dir.Info().has_value());
    EXPECT_EQ(dir.Info()->kind, LocalFileInfo::Kind::kFolder);
  }
}

TEST_F(KoreanPaths, ReplacingKeepsTheNameAndLeavesNothingBeside) {
  const std::vector<std::uint8_t> data{'n', 'e', 'w'};
  // One existing file is replaced, and one new name is written with the third argument false. The
  // listing must then show exactly these two names and no temporary file.
  ASSERT_EQ(ReplaceFile(song, data), ReplaceResult::kOk);
  const fs::path fresh = folder / PathFromUtf8("\xEC\x83\x88 \xEB\x85\xB8\xEB\x9E\x98.mp3");
  ASSERT_EQ(ReplaceFile(fresh, data, false), ReplaceResult::kOk);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(Utf8(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{kSong, "\xEC\x83\x88 \xEB\x85\xB8\xEB\x9E\x98.mp3"}));
  std::ifstream in(song, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
}

// Names a download may give a PC file: one entry of the chosen folder.
TEST(SingleEntryNameTest, OnlyOneEntryOfTheFolderIsNamed) {
  // Leading or doubled dots, spaces and multibyte text are allowed. Empty names, "." and "..", and
  // anything with a slash are refused.
  for (const char* name : {"A.TXT", kSong, ".hidden", "..A", "A..", "A B"}) {
    EXPECT_TRUE(IsSingleEntryName(name)) << name;
  }
  for (const char* name : {"", ".", "..", "../A.TXT", "SUB/A.TXT", "/A.TXT", "A/"}) {
    EXPECT_FALSE(IsSingleEntryName(name)) << name;
  }
}

// Builds a local calendar time for mktime. The year is counted from 1900 and the month from 0, and
// tm_isdst -1 lets the library decide whether daylight saving applies.
std::tm LocalMoment(int year, int month, int day, int hour, int minute, int second) {
  std::tm moment{};
  moment.tm_year = year - 1900;
  moment.tm_mon = month - 1;
  moment.tm_mday = day;
  moment.tm_hour = hour;
  moment.tm_min = minute;
  moment.tm_sec = second;
  moment.tm_isdst = -1;
  return moment;
}

// The local time of a moment is the moment the C library makes of it.
TEST(LocalTimeTest, BrokenDownTimeMatchesTheLibrarysOwn) {
  for (const std::tm& wanted :
       {LocalMoment(2026, 6, 15, 12, 30, 0), LocalMoment(1999, 12, 31, 23, 59, 59),
        LocalMoment(1980, 1, 1, 0, 0, 0)}) {
    std::tm copy = wanted;
    const std::time_t when = std::mktime(&copy);
    // mktime returns -1 when it cannot represent the moment.
    ASSERT_NE(when, static_cast<std::time_t>(-1));
    const std::optional<LocalTime> local = LocalTimeOf(when);
    ASSERT_TRUE(local.has_value());
    // LocalTimeOf must give back each field with the same offsets undone as LocalMoment applied.
    EXPECT_EQ(local->year, wanted.tm_year + 1900);
    EXPECT_EQ(local->month, wanted.tm_mon + 1);
    EXPECT_EQ(local->day, wanted.tm_mday);
    EXPECT_EQ(local->hour, wanted.tm_hour);
    EXPECT_EQ(local->minute, wanted.tm_min);
    EXPECT_EQ(local->second, wanted.tm_sec);
  }
}

}  // namespace
}  // namespace zq
