// The emulated card and console as strict as a real console: upper case
// 8.3 names, Korean names compared whole, the firmware's block size.
#include <gtest/gtest.h>

#include <fstream>

#include "emulator/card.h"
#include "emulator/card_names.h"
#include "emulator/console.h"
#include "link/byte_order.h"
#include "link/link_session.h"
#include "link/wire_codes.h"
#include "platform/utf8_path.h"
#include "support/emulated_console.h"
#include "support/temp_dir.h"

namespace zq::emu {
namespace {

namespace fs = std::filesystem;

// Host names in lower and mixed case, plus a folder whose CP949 trail byte equals ASCII 'A', show
// that upper-casing touches single-byte characters only.
TEST(CardTest, NamesAreListedInUpperCaseAndComparedWithKoreanCharactersWhole) {
  test::EmulatedConsole console;
  std::ofstream(console.CardDir() / "GAME" / "lower.txt") << "l";
  std::ofstream(console.CardDir() / "GAME" / "Mixed.Bin") << "m";
  // CP949 B0 41 (UTF-8 EC BA 9A), whose second byte is 'A'.
  fs::create_directory(console.CardDir() / "GAME" /
                       PathFromUtf8("\xEC\xBA\x9A"
                                    "b"));
  auto session = console.Connected();
  EntryList entries;
  ASSERT_EQ(session->ListFolder(entries, "zq:\\GAME\\", ListMode::Full), status::kOk);
  std::vector<std::string> names;
  for (const RemoteEntry& e : entries) {
    names.push_back(e.name);
  }
  // The trailing 'b' becomes 'B' while the 0x41 trail byte is left alone, and the names are
  // expected in exactly this order.
  EXPECT_EQ(names, (std::vector<std::string>{"\xB0\x41"
                                             "B",
                                             "LOWER.TXT", "MIXED.BIN"}));
  // Looked up ignoring case, but B0 61 is another character than B0 41.
  EXPECT_EQ(session->ListFolder(entries,
                                "zq:\\game\\\xB0\x41"
                                "b\\",
                                ListMode::Full),
            status::kOk);
  // Changing the trail byte 0x41 to 0x61 names a different Korean character, so the
  // case-insensitive lookup finds no folder and the console fails.
  EXPECT_EQ(session->ListFolder(entries,
                                "zq:\\game\\\xB0\x61"
                                "B\\",
                                ListMode::Full),
            status::kConsoleFailed);

  EXPECT_TRUE(SameNameIgnoringAsciiCase("\xB0\x41x", "\xB0\x41X"));
  EXPECT_FALSE(SameNameIgnoringAsciiCase("\xB0\x41", "\xB0\x61"));
  // The 0x61 after lead byte 0xB0 is a trail byte, not 'a', so it stays lower case while the ASCII
  // letters around it are raised.
  EXPECT_EQ(UpperCaseShortName("ab\xB0\x61.c"), "AB\xB0\x61.C");
}

TEST(CardTest, HostNamesDifferingOnlyInCaseAreListedOnce) {
  test::EmulatedConsole console;
  std::ofstream(console.CardDir() / "GAME" / "a.txt") << "1";
  std::ofstream(console.CardDir() / "GAME" / "A.TXT") << "2";
  auto session = console.Connected();
  EntryList entries;
  ASSERT_EQ(session->ListFolder(entries, "zq:\\GAME\\", ListMode::Full), status::kOk);
  // Names that differ only in case collapse into one upper-case entry; which of the two host files
  // it stands for is not checked.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "A.TXT");
}

TEST(CardTest, ABlockLongerThanTheFirmwareTakesIsRefused) {
  struct Case {
    std::uint8_t major, minor;
    std::uint32_t block;
    std::uint8_t reply;
  };
  // Taken together, firmware 1.4 accepts a 32768-byte block but refuses 32769 and 262144, while
  // 1.5 accepts 262144 and 2.0 refuses 262145.
  const Case cases[] = {
      {1, 4, 32768, wire::reply::kSendWantData}, {1, 4, 32769, wire::reply::kFailed},
      {1, 4, 262144, wire::reply::kFailed},      {1, 5, 262144, wire::reply::kSendWantData},
      {2, 0, 262145, wire::reply::kFailed},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh console reporting its own firmware version, so refusals from one case
    // cannot affect the next.
    test::EmulatedConsole console(test::ConsoleOptions{16, c.major, c.minor, false});
    auto session = console.Connected();
    // The send-file exchange by hand, up to the first block's length.
    ASSERT_EQ(session->SendCode(wire::cmd::kSendFile), status::kOk);
    ASSERT_EQ(session->SendString("zq:\\GAME\\"), status::kOk);
    ASSERT_EQ(session->ReceiveReply(5), status::kOk);
    ASSERT_EQ(session->Packet()[0], wire::reply::kSendFolderOk);
    ASSERT_EQ(session->SendString("BIG.BIN"), status::kOk);
    ASSERT_EQ(session->ReceiveReply(5), status::kOk);
    ASSERT_EQ(session->Packet()[0], wire::reply::kSendNameOk);
    // A total length of 300000 is larger than every block length tried, so only the block length
    // can cause the refusal.
    ASSERT_EQ(session->SendValue(300000), status::kOk);
    ASSERT_EQ(session->ReceiveReply(5), status::kOk);
    ASSERT_EQ(session->Packet()[0], wire::reply::kSendWantLength);
    ASSERT_EQ(session->SendValue(c.block), status::kOk);
    ASSERT_EQ(session->ReceiveReply(5), status::kOk);
    // The reply to the first block length is the only thing each case compares.
    EXPECT_EQ(session->Packet()[0], c.reply)
        << int{c.major} << "." << int{c.minor} << ", block " << c.block;
  }
}

TEST(CardTest, AFolderWithAPeriodIsRefusedAsTheCardRefusesIt) {
  const test::TempDir dir;
  Card card(dir.Path(), 4 << 20, false);
  EXPECT_EQ(card.CreateFolder("zq:\\GAME\\A.B"), CardResult::kFailed);
  // The period is refused whether or not the path ends in a backslash, and nothing is created on
  // the host.
  EXPECT_EQ(card.CreateFolder("zq:\\GAME\\A.B\\"), CardResult::kFailed);
  EXPECT_FALSE(fs::exists(dir.Path() / "GAME" / "A.B"));
  // A file may have the name; a folder without the period may be made.
  EXPECT_EQ(card.CheckNewFile("zq:\\GAME", "A.B", 1), CardResult::kOk);
  EXPECT_EQ(card.CreateFolder("zq:\\GAME\\AB"), CardResult::kOk);
}

}  // namespace
}  // namespace zq::emu
