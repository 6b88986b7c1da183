// The Windows build has no ID3v2 reader: "Copy ver.2 info" says so plainly
// instead of claiming that a tagged file has no tag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mp3/id3v2_copy.h"
#include "support/fake_user_interface.h"
#include "support/mp3_builder.h"
#include "support/temp_dir.h"

namespace zq::test {
namespace {

TEST(Id3v2AbsenceTest, CopySaysItIsNotInThisBuildAndLeavesTheFields) {
  TempDir folder("zq-id3v2");
  const auto file = folder / "tagged.mp3";
  // A version-2 tag with a title frame, audio, then a version-1 tag.
  const std::string frame = std::string("TIT2") + std::string("\0\0\0\x06\0\0", 6) + '\0' + "Hello";
  Mp3Builder()
      .Id3v2({0, 0, 0, static_cast<std::uint8_t>(frame.size())}, 0, 0)
      .Raw(std::vector<std::uint8_t>(frame.begin(), frame.end()))
      .Audio(2000)
      .Id3v1({"Old", "Old", "Old", "1990", "Old", 1})
      .WriteTo(file);
  EXPECT_FALSE(Id3v2ReaderBuilt());

  FakeUserInterface ui;
  FieldValues fields;
  fields.title = "typed";
  fields.genreSelection = 3;
  const FieldValues before = fields;
  EXPECT_FALSE(CopyVersion2Info(ui, file.string(), fields));
  EXPECT_EQ(fields, before);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{"copy ver.2 info is not in this build"});
}

// What needs no reader works as on Linux: the texts a caller already has are
// fitted to the fields, and genre texts are understood.
TEST(Id3v2AbsenceTest, TextsGivenAreStillFittedToTheFields) {
  Id3v2Texts texts;
  texts.title = std::string(40, 't');
  texts.year = "20031";
  texts.genre = "(17)";
  FieldValues fields;
  fields.artist = "kept";
  PutVersion2Texts(texts, fields);
  EXPECT_EQ(fields.title, std::string(30, 't'));
  EXPECT_EQ(fields.year, "2003");
  EXPECT_EQ(fields.artist, "kept");
  EXPECT_EQ(fields.genreSelection, 17);
  EXPECT_EQ(GenreOfVersion2Text("rock"), 17);
}

}  // namespace
}  // namespace zq::test
