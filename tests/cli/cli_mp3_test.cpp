/*
 * Tests the mp3 commands of zq61-cli. show prints a PC file's tag as it would go to the console;
 * send writes files to the card's MP3 folder, with an ID3v1 tag rebuilt from the file's own tag
 * and the options given. Input files are made with Mp3Builder. Expected card files are rebuilt
 * from AudioPattern and Id3v1Record and compared byte for byte.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/cli_fixture.h"
#include "platform/utf8_path.h"
#include "support/mp3_builder.h"

namespace zq::test {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

class CliMp3Test : public CliTest {};

// Turns expected bytes into the std::string form that ReadText returns, so EXPECT_EQ compares like
// with like.
std::string AsText(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

TEST_F(CliMp3Test, ShowPrintsTheTagAsTheBasketReadsIt) {
  Mp3Builder()
      .Id3v2({0, 0, 0, 20}, 0, 20)
      .Audio(3000)
      .Id3v1({"Morning", "The Band", "First", "1999", "live", 17})
      .WriteTo(Pc() / "song.mp3");
  // No console is started: show works on the PC file alone.
  const CliRun run = Cli({"mp3", "show", Utf8OfPath(Pc() / "song.mp3")});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_TRUE(run.err.empty()) << run.err;
  EXPECT_THAT(run.out, HasSubstr("ZQ name:   song.mp3\n"));
  // The console receives the audio and a fresh tag: the ID3v2 tag is left out.
  EXPECT_THAT(run.out, HasSubstr("size:      3128 bytes\n"));
  EXPECT_THAT(run.out, HasSubstr("title:     Morning\n"));
  EXPECT_THAT(run.out, HasSubstr("artist:    The Band\n"));
  EXPECT_THAT(run.out, HasSubstr("year:      1999\n"));
  EXPECT_THAT(run.out, HasSubstr("genre:     17 Rock\n"));
}

TEST_F(CliMp3Test, ShowNeverPrintsAControlByteOfATagRaw) {
  Mp3Builder()
      .Audio(300)
      .Id3v1({"\x1b]0;X\x07", "A\nB", "\x1b[2J", "19\x7f", "ok", 17})
      .WriteTo(Pc() / "song.mp3");
  const CliRun run = Cli({"mp3", "show", Utf8OfPath(Pc() / "song.mp3")});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  // The escape, bell and DEL bytes in the tag must all be missing from the printout. The newline
  // in the artist is shown as its picture, U+240A.
  for (const char raw : {'\x1b', '\x07', '\x7f'}) {
    EXPECT_EQ(run.out.find(raw), std::string::npos) << static_cast<int>(raw);
  }
  EXPECT_THAT(run.out, HasSubstr("artist:    A\u240aB\n"));
}

TEST_F(CliMp3Test, SendWritesTheAudioAndTheExactTagToTheCard) {
  StartConsole();
  Mp3Builder()
      .Id3v2({0, 0, 1, 0}, 0, 128)
      .Audio(5000, 3)
      .Id3v1({"Old Title", "The Band", "", "", "", 17})
      .WriteTo(Pc() / "track01.mp3");

  // Options replace single tag fields. A field that is not given keeps the file's value (the
  // artist stays "The Band"), and "--genre jazz" becomes genre number 8 in the expected record.
  const CliRun run = Cli({"mp3", "send", Utf8OfPath(Pc() / "track01.mp3"), "--name", "MORNING",
                          "--title", "New Title", "--album", "Second", "--year", "2026", "--genre",
                          "jazz", "--comment", "sent by cli"});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_THAT(run.err, EndsWith("completed\n"));
  const std::vector<std::uint8_t> tag =
      Id3v1Record({"New Title", "The Band", "Second", "2026", "sent by cli", 8});
  // The expected card file is the audio pattern followed by the rebuilt 128-byte tag, with no
  // ID3v2 part.
  std::vector<std::uint8_t> expected = AudioPattern(5000, 3);
  expected.insert(expected.end(), tag.begin(), tag.end());
  EXPECT_EQ(ReadText(Card() / "MP3" / "MORNING.mp3"), AsText(expected));
  // The PC file is left as it was.
  EXPECT_EQ(std::filesystem::file_size(Pc() / "track01.mp3"), 10u + 128u + 5000u + 128u);
}

TEST_F(CliMp3Test, SeveralFilesGetTheirOwnNamesAndAFileWithoutTagNeedsATitle) {
  StartConsole();
  Mp3Builder().Audio(1000, 1).Id3v1({"One", "A", "", "", "", 1}).WriteTo(Pc() / "one.mp3");
  Mp3Builder()
      .Audio(2000, 2)
      .Id3v1({"Two", "B", "", "", "", 2})
      .WriteTo(Pc() / "averylongname.mp3");
  Mp3Builder().Audio(500, 5).WriteTo(Pc() / "untagged.mp3");

  // No tag and no title given: the basket asks, and nobody answers yes.
  const CliRun refused = Cli({"mp3", "send", Utf8OfPath(Pc() / "untagged.mp3")});
  // Standard input is an empty pipe, so the question gets "no": the exit status is 1 and nothing
  // lands in MP3.
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_EQ(refused.err, "no title for this file.\nprogress anyway? [y/N] no\n");
  EXPECT_TRUE(std::filesystem::is_empty(Card() / "MP3"));

  // -q drops the per-file lines and leaves only "completed". --artist replaces the artist of both
  // files, while each file keeps its own title and genre.
  const CliRun run = Cli({"-q", "mp3", "send", Utf8OfPath(Pc() / "one.mp3"),
                          Utf8OfPath(Pc() / "averylongname.mp3"), "--artist", "Everyone"});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err, "completed\n");
  std::vector<std::uint8_t> one = AudioPattern(1000, 1);
  const auto oneTag = Id3v1Record({"One", "Everyone", "", "", "", 1});
  one.insert(one.end(), oneTag.begin(), oneTag.end());
  // "one" fits in 8 bytes, so the card name is the PC name unchanged.
  EXPECT_EQ(ReadText(Card() / "MP3" / "one.mp3"), AsText(one));
  // "copy PC file name": the first 8 bytes of the base name.
  EXPECT_EQ(std::filesystem::file_size(Card() / "MP3" / "averylon.mp3"), 2128u);
}

}  // namespace
}  // namespace zq::test
