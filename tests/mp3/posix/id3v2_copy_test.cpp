// "Copy ver.2 info": the ID3v2 tag read with TagLib, put into the version-1
// fields in the code page and within their widths.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "mp3/id3v2_copy.h"
#include "mp3/scratch_folder.h"
#include "platform/codepage.h"
#include "support/fake_user_interface.h"
#include "support/mp3_builder.h"

namespace zq::test {
namespace {

namespace fs = std::filesystem;

// Tags a file with the id3v2 tool (version 2 only); `arguments` are its options.
void TagWithTool(const fs::path& file, const std::string& arguments) {
  // The file name is put in single quotes so a path with spaces reaches the tool as one argument;
  // all output is discarded, so only the exit status tells whether tagging worked.
  const std::string command = "id3v2 -2 " + arguments + " '" + file.string() + "' >/dev/null 2>&1";
  // A failed tagging stops the test here, with the whole command in the message, instead of
  // letting the later field checks fail on an untagged file.
  ASSERT_EQ(std::system(command.c_str()), 0) << "id3v2 missing? run scripts/setup: " << command;
}

class Id3v2CopyTest : public ::testing::Test {
 protected:
  // Each file gets 2000 audio bytes and a version-1 tag whose texts are all "Old", so any field
  // still reading "Old" after a copy came from version 1 and not from version 2.
  fs::path Mp3(const std::string& name) {
    const fs::path path = folder_.Path() / name;
    Mp3Builder().Audio(2000).Id3v1({"Old", "Old", "Old", "1990", "Old", 1}).WriteTo(path);
    return path;
  }
  ScratchFolder folder_;
  FakeUserInterface ui_;
};

TEST_F(Id3v2CopyTest, CopiesWhatTheToolWrote) {
  const fs::path file = Mp3("song.mp3");
  // The artist mixes Korean and ASCII so multibyte text is checked end to end; the genre is given
  // by number and must come back as selection 17.
  TagWithTool(file, "-t 'Summer Song' -a '한국 Artist' -A 'Best Of' -y 2003 -c 'nice one' -g 17");
  FieldValues fields;
  fields.consoleName = "SONG";
  ASSERT_TRUE(CopyVersion2Info(ui_, file.string(), fields));
  EXPECT_EQ(fields.title, "Summer Song");
  EXPECT_EQ(fields.artist, "한국 Artist");
  EXPECT_EQ(fields.album, "Best Of");
  EXPECT_EQ(fields.year, "2003");
  EXPECT_EQ(fields.comment, "nice one");
  EXPECT_EQ(fields.genreSelection, 17);
  EXPECT_EQ(fields.consoleName, "SONG");  // not a tag field
  // A successful copy shows no message at all.
  EXPECT_TRUE(ui_.Messages().empty());
}

TEST_F(Id3v2CopyTest, AFileWithoutVersion2LeavesTheFieldsAndSaysSo) {
  const fs::path file = Mp3("v1-only.mp3");
  FieldValues fields;
  fields.title = "typed";
  fields.genreSelection = 3;
  const FieldValues before = fields;
  // The copy fails and leaves every field, the typed title and genre 3 included, equal to the
  // snapshot taken before it.
  EXPECT_FALSE(CopyVersion2Info(ui_, file.string(), fields));
  EXPECT_EQ(fields, before);
  // The notice and the file name arrive as one message joined by a newline, not as two entries.
  EXPECT_EQ(ui_.Messages(), std::vector<std::string>{"no ver.2 information in this file\n"
                                                     "file name : " +
                                                     file.string()});
  // A path that does not exist also returns false; its message is not checked.
  EXPECT_FALSE(CopyVersion2Info(ui_, (folder_.Path() / "missing.mp3").string(), fields));
}

// Converted to the code page and cut to the field's bytes on whole
// characters, as typed text is held.
TEST_F(Id3v2CopyTest, TextsAreFittedToTheFields) {
  // Sixteen characters of two code-page bytes each make 32 bytes, two more than the 30-byte title
  // field holds.
  std::string korean;
  for (int i = 0; i < 16; ++i) {
    korean += "가";  // two bytes each in the code page
  }
  // For the Korean title, 32 bytes cut to 30 keep 15 whole characters; with a leading "x", 1 + 14
  // × 2 = 29 bytes fit, and a 15th character would need bytes 30 and 31, so it is dropped whole,
  // not split. The year field holds 4 bytes, so "123456" becomes "1234".
  const struct {
    const char* what;
    std::string title;
    std::string year;
    std::string expectedTitle;
    std::string expectedYear;
  } cases[] = {
      {"ASCII past 30 bytes", std::string(40, 'x'), "2003", std::string(30, 'x'), "2003"},
      {"16 Korean characters keep 15", korean, "2003",
       korean.substr(0, 15 * std::string("가").size()), "2003"},
      {"odd byte before a Korean character", "x" + korean, "2003",
       "x" + korean.substr(0, 14 * std::string("가").size()), "2003"},
      {"no code page form becomes ?",
       "a\xf0\x9f\x98\x80"
       "b",
       "2003", "a?b", "2003"},
      {"a long year", "t", "123456", "t", "1234"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Id3v2Texts texts;
    texts.title = c.title;
    texts.year = c.year;
    FieldValues fields;
    // PutVersion2Texts needs no file: it works on texts already in memory, which lets each case
    // set only the title and year.
    PutVersion2Texts(texts, fields);
    EXPECT_EQ(fields.title, c.expectedTitle);
    EXPECT_EQ(fields.year, c.expectedYear);
  }
}

// Names match without regard to case ("hard rock" gives 79), bare or bracketed numbers from 0 to
// 79 are taken, while 80, 255, negatives, unknown names and a name with a trailing space give -1.
TEST_F(Id3v2CopyTest, GenreTexts) {
  const struct {
    const char* text;
    int genre;
  } cases[] = {{"Rock", 17}, {"hard rock", 79}, {"(17)", 17}, {"0", 0},      {"79", 79},
               {"80", -1},   {"(255)", -1},     {"-1", -1},   {"Bebop", -1}, {"Rock ", -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(GenreOfVersion2Text(c.text), c.genre) << c.text;
  }
}

// Hostile headers: the reader comes back, and what it gives fits the fields.
TEST_F(Id3v2CopyTest, HostileHeadersAreSurvived) {
  // A frame is a four-letter id, the size as four big-endian bytes taken from the shifts 24, 16, 8
  // and 0, two zero flag bytes, then the body; the size need not match the body, which several
  // cases use.
  const auto frame = [](const char* id, std::uint32_t size, const std::string& body) {
    std::vector<std::uint8_t> bytes(id, id + 4);
    for (int shift : {24, 16, 8, 0}) {
      bytes.push_back(static_cast<std::uint8_t>(size >> shift));
    }
    bytes.insert(bytes.end(), {0, 0});
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
  };
  const struct {
    const char* what;
    std::array<std::uint8_t, 4> size;
    std::uint8_t flags;
    std::vector<std::uint8_t> body;
  } cases[] = {
      {"size past the end",
       {0x7f, 0x7f, 0x7f, 0x7f},
       0,
       frame("TIT2", 5, std::string("\0abcd", 5))},
      {"frame past the tag", {0, 0, 0, 30}, 0, frame("TIT2", 0x0fffffff, std::string("\0abc", 4))},
      {"zero-size frame", {0, 0, 0, 20}, 0, frame("TIT2", 0, "")},
      {"huge extended header", {0, 0, 1, 0}, 0x40, {0x7f, 0xff, 0xff, 0xff, 0, 0}},
      {"unsynchronised garbage", {0, 0, 0, 40}, 0x80, std::vector<std::uint8_t>(40, 0xff)},
      {"footer flag and nothing", {0, 0, 0, 0}, 0x10, {}},
      {"bad encoding byte",
       {0, 0, 0, 30},
       0,
       frame("TPE1", 10,
             std::string("\x09\xff\xfe\x00\x00"
                         "abcd",
                         9))},
      {"genre of digits", {0, 0, 0, 30}, 0, frame("TCON", 12, std::string("\0(999999999)", 12))},
  };
  // Every case writes over the same file name; the reader may return nothing, and only texts it
  // does return are put into the fields.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = folder_.Path() / "hostile.mp3";
    Mp3Builder().Id3v2(c.size, c.flags, 0).Raw(c.body).Audio(300).WriteTo(file);
    const auto texts = ReadId3v2Texts(file.string());
    FieldValues fields;
    if (texts) {
      PutVersion2Texts(*texts, fields);
    }
    // The title is measured after conversion to the code page, since the 30-byte limit is counted
    // in those bytes and not in UTF-8; a title that does not convert counts as empty.
    EXPECT_LE(Utf8ToCp949(fields.title).value_or("").size(), 30U);
    // The genre selection must stay within -1 to 79, the range GenreOfVersion2Text yields.
    EXPECT_GE(fields.genreSelection, -1);
    EXPECT_LT(fields.genreSelection, 80);
  }
}

}  // namespace
}  // namespace zq::test
