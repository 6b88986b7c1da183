// A folder with Korean PC names goes to the card and comes back byte for
// byte, its PC paths built from UTF-8 on every system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console_fixture.h"
#include "platform/codepage.h"
#include "platform/utf8_path.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using test::ConsoleFixture;

constexpr char kParent[] =
    "\xEB\x82\xB4 \xEA\xB2\x8C\xEC\x9E\x84";              // "내 게임": a space is fine above
constexpr char kFolder[] = "\xED\x95\x9C\xEA\xB8\x80";    // "한글"
constexpr char kSong[] = "\xEB\x85\xB8\xEB\x9E\x98.MP3";  // "노래.MP3"
constexpr char kSub[] = "\xEC\x84\xB8\xEC\x9D\xB4\xEB\xB8\x8C";  // "세이브"
constexpr char kSave[] = "\xEC\xA0\x80\xEC\x9E\xA5.SAV";         // "저장.SAV"

std::string Bytes(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<char>((i * 131 + seed) >> 3);
  }
  return bytes;
}

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path Under(const fs::path& base, std::initializer_list<const char*> names) {
  fs::path path = base;
  for (const char* name : names) {
    path /= PathFromUtf8(name);
  }
  return path;
}

using KoreanPcNames = ConsoleFixture;

TEST_F(KoreanPcNames, AFolderGoesToTheCardAndComesBackByteEqual) {
  const std::string song = Bytes(5000, 7);  // more than one block, every byte value
  const std::string save = Bytes(300, 1);
  const fs::path source = Under(pc.Path(), {kParent, kFolder});
  Write(Under(source, {kSong}), song);
  Write(Under(source, {kSub, kSave}), save);
  Write(Under(source, {"EMPTY.DAT"}), "");

  const std::string sourceText = PcPathText(source) + "/";
  EXPECT_TRUE(ops.CopyItems({sourceText}, "zq:\\GAME\\"));
  EXPECT_EQ(ui.Messages(), Lines{});
  EXPECT_EQ(Read(Under(Card("GAME"), {kFolder, kSong})), song);
  EXPECT_EQ(Read(Under(Card("GAME"), {kFolder, kSub, kSave})), save);
  EXPECT_TRUE(fs::exists(Under(Card("GAME"), {kFolder, "EMPTY.DAT"})));
  // The tree's new nodes are card paths, in the card's own bytes.
  const std::string cardFolder = "zq:\\GAME\\" + *Utf8ToCp949(kFolder) + "\\";
  EXPECT_EQ(ui.LogOf("add-folder-node"),
            (Lines{"add-folder-node: " + cardFolder,
                   "add-folder-node: " + cardFolder + *Utf8ToCp949(kSub) + "\\"}));

  // Back into a PC folder named in Korean too, from the card's CP949 path.
  const fs::path target = Under(pc.Path(), {"\xEB\xB0\x9B\xEC\x9D\x8C"});  // "받음"
  fs::create_directory(target);
  ui.ClearLog();
  EXPECT_TRUE(ops.CopyItems({cardFolder}, PcPathText(target) + "/"));
  EXPECT_EQ(ui.Messages(), Lines{});
  EXPECT_EQ(Read(Under(target, {kFolder, kSong})), song);
  EXPECT_EQ(Read(Under(target, {kFolder, kSub, kSave})), save);
  EXPECT_EQ(fs::file_size(Under(target, {kFolder, "EMPTY.DAT"})), 0u);
}

// Onto a PC file of the same Korean name: the question has its facts, and
// the answer replaces it whole.
TEST_F(KoreanPcNames, ADownloadAsksAboutTheKoreanPcFileAndReplacesIt) {
  const std::string song = Bytes(700, 3);
  Write(Under(Card("MP3"), {kSong}), song);
  const fs::path folder = Under(pc.Path(), {kParent});
  Write(Under(folder, {kSong}), "old");

  ui.ScriptReplace(ReplaceAnswer::Replace);
  const std::string cardFile = "zq:\\MP3\\" + *Utf8ToCp949(kSong);
  EXPECT_TRUE(ops.DownloadItems({cardFile}, PcPathText(folder) + "/", true));
  EXPECT_EQ(ui.Messages(), Lines{});
  ASSERT_EQ(ui.ReplaceQuestions().size(), 1u);
  const ReplaceQuestion question = ui.ReplaceQuestions()[0];
  EXPECT_EQ(question.name, kSong);
  EXPECT_EQ(question.existing.size, 3u);
  EXPECT_EQ(question.existing.date.size(), 16u);
  EXPECT_EQ(question.incoming.size, 700u);
  EXPECT_EQ(Read(Under(folder, {kSong})), song);
}

}  // namespace
}  // namespace zq
