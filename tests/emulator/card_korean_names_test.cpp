// The card's host folder keeps Korean names in UTF-8 while the console sees
// their CP949 bytes; the card works on that folder alike on every system.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "emulator/card.h"
#include "platform/utf8_path.h"
#include "support/temp_dir.h"

namespace zq::emu {
namespace {

namespace fs = std::filesystem;

// Each name is given twice: the test expects the card to take the CP949 bytes the console sends
// and keep the UTF-8 form of the same name on the host disk.
constexpr char kFolderUtf8[] = "\xED\x95\x9C\xEA\xB8\x80";  // "한글"
constexpr char kFolderCp949[] = "\xC7\xD1\xB1\xDB";
constexpr char kFileUtf8[] = "\xEB\x85\xB8\xEB\x9E\x98.MP3";  // "노래.MP3"
constexpr char kFileCp949[] = "\xB3\xEB\xB7\xA1.MP3";

TEST(CardKoreanNamesTest, KoreanNamesLiveInUtf8OnTheHostAndInCp949OnTheCard) {
  test::TempDir root("zq-card");
  Card card(root.Path(), 16 * 1024 * 1024, false);
  const std::string folder = std::string("zq:\\MP3\\") + kFolderCp949;
  ASSERT_EQ(card.CreateFolder(folder), CardResult::kOk);
  // The folder was asked for in CP949 bytes, yet the host must show it under its UTF-8 name.
  EXPECT_TRUE(fs::is_directory(root.Path() / "MP3" / PathFromUtf8(kFolderUtf8)));

  const std::vector<std::uint8_t> song(20000, 0xA5);
  ASSERT_EQ(card.WriteFile(folder, kFileCp949, song), CardResult::kOk);
  const fs::path host = root.Path() / "MP3" / PathFromUtf8(kFolderUtf8) / PathFromUtf8(kFileUtf8);
  // The file size on the host equals the data written, so the name is converted but the contents
  // are stored unchanged.
  EXPECT_EQ(fs::file_size(host), song.size());

  // A file another program put into the host folder is seen with its date.
  const fs::path other = host.parent_path() / PathFromUtf8("\xEA\xB0\x80.TXT");  // "가.TXT"
  std::ofstream(other, std::ios::binary) << "abc";
  // Setting this file's date back a year makes it older than the song the card just wrote, which
  // the date comparison below relies on.
  fs::last_write_time(other, fs::file_time_type::clock::now() - std::chrono::hours(24 * 365));

  std::vector<CardEntry> entries;
  ASSERT_EQ(card.List(folder, entries), CardResult::kOk);
  ASSERT_EQ(entries.size(), 2u);
  // Listing turns the host's UTF-8 names back into CP949, and the test expects the outside file
  // first.
  EXPECT_EQ(entries[0].name, "\xB0\xA1.TXT");
  EXPECT_EQ(entries[0].size, 3u);
  EXPECT_EQ(entries[1].name, kFileCp949);
  EXPECT_EQ(entries[1].size, song.size());
  for (const CardEntry& e : entries) {
    EXPECT_GE(e.year, 2000) << e.name;
    EXPECT_TRUE(e.month >= 1 && e.month <= 12 && e.day >= 1 && e.day <= 31) << e.name;
  }
  // Packing each date as year*10000+month*100+day gives one comparable number; for example,
  // 2001-03-09 becomes 20010309, so the file dated a year back must compare lower.
  EXPECT_LT(entries[0].year * 10000 + entries[0].month * 100 + entries[0].day,
            entries[1].year * 10000 + entries[1].month * 100 + entries[1].day);

  std::vector<std::uint8_t> back;
  ASSERT_EQ(card.ReadFile(folder + "\\" + kFileCp949, back), CardResult::kOk);
  EXPECT_EQ(back, song);
  EXPECT_EQ(card.RemoveFile(folder + "\\" + kFileCp949), CardResult::kOk);
  EXPECT_FALSE(fs::exists(host));
  // The outside file is still in the folder, yet RemoveFolder succeeds and the host folder is gone
  // as well.
  EXPECT_EQ(card.RemoveFolder(folder), CardResult::kOk);
  EXPECT_FALSE(fs::exists(host.parent_path()));
}

}  // namespace
}  // namespace zq::emu
