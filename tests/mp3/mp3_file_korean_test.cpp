// MP3 files named in Korean: read at given offsets and written whole through
// their UTF-8 paths, on every system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "mp3/mp3_file.h"
#include "platform/utf8_path.h"
#include "support/temp_dir.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

constexpr char kSong[] = "\xEB\x85\xB8\xEB\x9E\x98.mp3";  // "노래.mp3"
constexpr char kCopy[] =
    "\xEB\x85\xB8\xEB\x9E\x98 \xEC\x82\xAC\xEB\xB3\xB8.mp3";  // "노래 사본.mp3"

// Audio bytes that count down from 0xFF and repeat every 251 bytes, so a shifted or cut copy does
// not compare equal.
std::string Audio(std::size_t size) {
  std::string audio(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    audio[i] = static_cast<char>(0xFF - i % 251);
  }
  return audio;
}

// A 128-byte ID3v1 record: TAG, then the title, zero padding up to 127 bytes, then the genre in
// the last byte.
std::string Tag(const std::string& title, unsigned char genre) {
  std::string tag = "TAG" + title;
  tag.resize(127, '\0');
  return tag + static_cast<char>(genre);
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string Text(std::span<const std::uint8_t> field) {
  // c_str cuts the text at the first zero byte of the fixed-width field.
  return std::string(field.begin(), field.end()).c_str();
}

TEST(Mp3FileKoreanTest, ReadsTagsAndAudioAndWritesACopyWhole) {
  test::TempDir folder("zq-mp3");
  const fs::path song = folder.Path() / PathFromUtf8(kSong);
  // A 10-byte ID3v2 header whose size field is 5, then 5 body bytes, so the audio starts at offset
  // 15.
  const std::string id3v2 = std::string("ID3\x03\x00\x00\x00\x00\x00\x05", 10) + "12345";
  std::ofstream(song, std::ios::binary) << id3v2 << Audio(3000) << Tag("Arirang", 12);

  CMp3File file;
  ASSERT_EQ(file.ReadMp3(Utf8OfPath(song)), mp3status::kOk);
  EXPECT_TRUE(file.HasFlag(CMp3File::kId3v1Flag));
  EXPECT_TRUE(file.HasFlag(CMp3File::kId3v2Flag));
  EXPECT_EQ(file.AudioStart(), 15);
  EXPECT_EQ(std::string(file.Audio().begin(), file.Audio().end()), Audio(3000));
  EXPECT_EQ(Text(file.Title()), "Arirang");
  EXPECT_EQ(file.Genre(), 12);

  file.SetV1Field(V1Field::kTitle, "\xBE\xC6\xB8\xAE\xB6\xFB");  // CP949 "아리랑"
  const fs::path copy = folder.Path() / PathFromUtf8(kCopy);
  ASSERT_EQ(file.WriteMp3(Utf8OfPath(copy)), mp3status::kOk);
  // The written copy holds the audio and the ID3v1 record with the new title; the ID3v2 tag is not
  // written.
  EXPECT_EQ(Read(copy), Audio(3000) + Tag("\xBE\xC6\xB8\xAE\xB6\xFB", 12));
  // Written over itself, the file is replaced whole.
  ASSERT_EQ(file.WriteMp3(Utf8OfPath(song)), mp3status::kOk);
  EXPECT_EQ(Read(song), Read(copy));
}

TEST(Mp3FileKoreanTest, WhatIsNoFileCannotBeOpened) {
  test::TempDir folder("zq-mp3");
  const fs::path sub = folder.Path() / PathFromUtf8("\xED\x8F\xB4\xEB\x8D\x94");  // "폴더"
  fs::create_directory(sub);
  CMp3File file;
  // A folder and a missing file both fail to open; a file holding only a tag opens but has no
  // audio.
  EXPECT_EQ(file.ReadMp3(Utf8OfPath(sub)), mp3status::kOpenFailed);
  EXPECT_EQ(file.ReadMp3(Utf8OfPath(sub / PathFromUtf8(kSong))), mp3status::kOpenFailed);
  std::ofstream(sub / PathFromUtf8(kSong), std::ios::binary) << Tag("only a tag", 1);
  EXPECT_EQ(file.ReadMp3(Utf8OfPath(sub / PathFromUtf8(kSong))), mp3status::kNoAudio);
  EXPECT_EQ(file.WriteMp3(Utf8OfPath(sub / "missing" / "x.mp3")), mp3status::kWriteFailed);
}

}  // namespace
}  // namespace zq
