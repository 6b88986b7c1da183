// The mount's file system against the in-process console, without a mount:
// what is fetched and sent when, the errors programs see, and the card
// after each.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "emulator/console.h"
#include "link/wire_codes.h"
#include "mount/abandoned_caches.h"
#include "mount/card_file_system.h"
#include "mount/card_file_system_fixture.h"
#include "support/emulated_console.h"

namespace zq::mount {
namespace {

TEST_F(CardFileSystemTest, AFileIsFetchedOnceAndReadAgainFromTheCache) {
  const std::string song(1 << 20, 'S');
  PutOnCard("MP3/SONG.MP3", song);
  EXPECT_EQ(ReadFile("/MP3/SONG.MP3"), song);
  // Its first bytes again (a thumbnailer), a moment later, with the listing
  // looked at afresh: the card's stamp has not changed, nothing is fetched.
  now += std::chrono::seconds(10);
  EXPECT_EQ(ReadFile("/mp3/song.mp3", 16), song.substr(0, 16));
  EXPECT_EQ(Commands(wire::cmd::kReceiveFile), 1);
  // A file changed on the card is fetched again.
  PutOnCard("MP3/SONG.MP3", "other");
  now += std::chrono::seconds(10);
  EXPECT_EQ(ReadFile("/MP3/SONG.MP3"), "other");
  EXPECT_EQ(Commands(wire::cmd::kReceiveFile), 2);
}

TEST_F(CardFileSystemTest, AFileWrittenInSmallWritesIsSentOnceWhenClosed) {
  const std::string data(100000, 'd');
  std::uint64_t h = 0;
  ASSERT_EQ(fs.Create("/GAME/DATA.BIN", h), 0);
  for (std::size_t at = 0; at < data.size(); at += 100) {
    ASSERT_EQ(fs.Write(h, data.data() + at, 100, static_cast<std::int64_t>(at)), 100);
  }
  EXPECT_EQ(Commands(wire::cmd::kSendFile), 0);
  // While it is written the mount shows it with its size so far.
  NodeAttr attr;
  ASSERT_EQ(fs.GetAttr("/GAME/DATA.BIN", attr), 0);
  EXPECT_EQ(attr.size, data.size());
  EXPECT_EQ(fs.Flush(h), 0);
  EXPECT_EQ(fs.Flush(h), 0);  // a second close of a dup'ed descriptor
  EXPECT_EQ(fs.Release(h), 0);
  EXPECT_EQ(Commands(wire::cmd::kSendFile), 1);
  EXPECT_EQ(OnCard("GAME/DATA.BIN"), data);
  // Read back: the mount knows the content it sent.
  EXPECT_EQ(ReadFile("/GAME/DATA.BIN"), data);
  EXPECT_EQ(Commands(wire::cmd::kReceiveFile), 0);
}

TEST_F(CardFileSystemTest, WhatNoFlushSentIsSentBySyncOrRelease) {
  std::uint64_t h = 0;
  ASSERT_EQ(fs.Create("/A.TXT", h), 0);
  ASSERT_EQ(fs.Write(h, "one", 3, 0), 3);
  EXPECT_EQ(fs.Fsync(h), 0);
  EXPECT_EQ(OnCard("A.TXT"), "one");
  ASSERT_EQ(fs.Write(h, "two", 3, 0), 3);
  EXPECT_EQ(fs.Release(h), 0);
  EXPECT_EQ(OnCard("A.TXT"), "two");
  EXPECT_EQ(Commands(wire::cmd::kSendFile), 2);
  // touch: an empty file, sent when closed.
  EXPECT_EQ(WriteFile("/EMPTY.TXT", ""), 0);
  EXPECT_TRUE(std::filesystem::exists(Card("EMPTY.TXT")));
  EXPECT_EQ(std::filesystem::file_size(Card("EMPTY.TXT")), 0u);
}

TEST_F(CardFileSystemTest, AnEmptyFileIsSentWhenClosedSoThatCloseSeesItsError) {
  // A shell's "> FILE": the file opened, a duplicate closed at once, then
  // written and closed. Each close sends what the file holds then.
  std::uint64_t h = 0;
  ASSERT_EQ(fs.Create("/GAME/OUT.TXT", h), 0);
  EXPECT_EQ(fs.Flush(h), 0);
  EXPECT_EQ(OnCard("GAME/OUT.TXT"), "");
  ASSERT_EQ(fs.Write(h, "out", 3, 0), 3);
  EXPECT_EQ(fs.Flush(h), 0);
  EXPECT_EQ(fs.Release(h), 0);
  EXPECT_EQ(Commands(wire::cmd::kSendFile), 2);
  EXPECT_EQ(OnCard("GAME/OUT.TXT"), "out");
  // Truncated to nothing by an open, it is sent at the close, not later.
  ASSERT_EQ(fs.Open("/GAME/OUT.TXT", O_WRONLY | O_TRUNC, h), 0);
  console.Unplug();
  EXPECT_EQ(fs.Flush(h), -EIO);
  fs.Release(h);
}

TEST_F(CardFileSystemTest, RefusedNamesAndAFullCardFailWithoutWriting) {
  struct Case {
    const char* path;
    std::size_t size;
    int error;
  } cases[] = {
      {"/LONGNAME1.TXT", 10, -ENAMETOOLONG},
      {"/readme", 10, -EINVAL},
      {"/A B.TXT", 10, -EINVAL},
      {"/BIG.BIN", 17 << 20, -ENOSPC},  // a 16 MiB card
  };
  for (const Case& c : cases) {
    err.str("");
    EXPECT_EQ(WriteFile(c.path, std::string(c.size, 'x'), 1 << 20), c.error) << c.path;
    EXPECT_FALSE(err.str().empty()) << c.path;
    // A refused name was never made; a file the card had no room for
    // stays, unsent, with what was written.
    NodeAttr attr;
    EXPECT_EQ(fs.GetAttr(c.path, attr), c.error == -ENOSPC ? 0 : -ENOENT) << c.path;
  }
  EXPECT_EQ(Commands(wire::cmd::kSendFile), 0);
  EXPECT_NE(err.str().find("insufficient space in SMC"), std::string::npos);
  // mkdir's names follow the folder rules.
  EXPECT_EQ(fs.Mkdir("/LONGFOLDER"), -ENAMETOOLONG);
  EXPECT_EQ(fs.Mkdir("/.HIDDEN"), -EINVAL);
  EXPECT_EQ(Commands(wire::cmd::kCreateFolder), 0);
  // Sizes are checked before anything is taken for them.
  EXPECT_EQ(fs.Truncate("/BIG.BIN", std::int64_t{64} << 30, nullptr), -EFBIG);
  EXPECT_EQ(fs.Truncate("/BIG.BIN", std::int64_t{1} << 30, nullptr), -ENOSPC);
  std::uint64_t h = 0;
  ASSERT_EQ(fs.Create("/SPARSE.BIN", h), 0);
  EXPECT_EQ(fs.Write(h, "x", 1, std::int64_t{1} << 32), -EFBIG);
  EXPECT_EQ(fs.Truncate("", std::int64_t{5} << 30, &h), -EFBIG);
  fs.Release(h);
}

// A write past the end leaves a hole: a size set, checked before the hole
// is made. Bytes written at the end are checked when sent (a 16 MiB card).
TEST_F(CardFileSystemTest, AWritePastTheEndIsCheckedAsTheSizeItSets) {
  constexpr std::uint64_t kMiB = 1 << 20;
  struct Case {
    const char* path;
    std::int64_t offset;
    long result;
    std::uint64_t sizeAfter;
  } cases[] = {
      {"/GAME/FAR.BIN", 0, 1, 1},
      {"/GAME/FAR.BIN", kMiB, 1, kMiB + 1},                         // room for it
      {"/GAME/FAR.BIN", std::int64_t{1} << 30, -ENOSPC, kMiB + 1},  // none
      {"/GAME/FAR.BIN", (std::int64_t{1} << 32) - 1, -EFBIG, kMiB + 1},
      {"/GAME/FAR.BIN", 100, 1, kMiB + 1},                             // inside
      {"/GAME/.far.swp", std::int64_t{1} << 30, 1, (kMiB << 10) + 1},  // never sent
  };
  for (const Case& c : cases) {
    std::uint64_t h = 0;
    if (const int opened = fs.Open(c.path, O_WRONLY, h); opened == -ENOENT) {
      ASSERT_EQ(fs.Create(c.path, h), 0) << c.path;
    } else {
      ASSERT_EQ(opened, 0) << c.path;
    }
    EXPECT_EQ(fs.Write(h, "x", 1, c.offset), c.result) << c.path << " at " << c.offset;
    NodeAttr attr;
    ASSERT_EQ(fs.HandleAttr(h, attr), 0);
    EXPECT_EQ(attr.size, c.sizeAfter) << c.path << " at " << c.offset;
    EXPECT_EQ(fs.Flush(h), 0) << c.path << " at " << c.offset;
    fs.Release(h);
  }
  EXPECT_EQ(std::filesystem::file_size(Card("GAME/FAR.BIN")), kMiB + 1);
}

TEST_F(CardFileSystemTest, ReplacingAFileCountsTheSpaceItGivesBack) {
  // 16 MiB card with the standard folders: fill it to a few clusters free.
  const auto free = 16u * 1024 * 1024 - 5 * 16384;
  PutOnCard("FILL.BIN", std::string(free - 3 * 16384, 'f'));
  PutOnCard("OLD.BIN", std::string(2 * 16384, 'o'));
  EXPECT_EQ(WriteFile("/OLD.BIN", std::string(3 * 16384, 'n'), 1 << 20), 0);
  EXPECT_EQ(OnCard("OLD.BIN"), std::string(3 * 16384, 'n'));
}

TEST_F(CardFileSystemTest, DotNamesStayLocalUntilRenamedToACardName) {
  // rsync: a temporary ".NAME.XXXXXX", then renamed over the real name.
  EXPECT_EQ(WriteFile("/GAME/.SAVE.DAT.a1B2c3", "saved"), 0);
  EXPECT_EQ(Commands(wire::cmd::kSendFile), 0);
  EXPECT_TRUE(Listed("/GAME", ".SAVE.DAT.a1B2c3"));
  EXPECT_EQ(fs.Rename("/GAME/.SAVE.DAT.a1B2c3", "/GAME/SAVE.DAT", false), 0);
  EXPECT_EQ(OnCard("GAME/SAVE.DAT"), "saved");
  EXPECT_EQ(Commands(wire::cmd::kSendFile), 1);
  EXPECT_FALSE(Listed("/GAME", ".SAVE.DAT.a1B2c3"));
  EXPECT_TRUE(Listed("/GAME", "SAVE.DAT"));
  // A rename to a name the card cannot hold is refused, the file stays.
  EXPECT_EQ(WriteFile("/.tmp1", "x"), 0);
  EXPECT_EQ(fs.Rename("/.tmp1", "/LongFileName.txt", false), -ENAMETOOLONG);
  EXPECT_TRUE(Listed("/", ".tmp1"));
  // A card file renamed to a name it cannot hold (mv X .X, to hide it) is
  // refused: its content would live only in the cache.
  EXPECT_EQ(fs.Rename("/GAME/SAVE.DAT", "/GAME/.SAVE.DAT", false), -EINVAL);
  EXPECT_EQ(OnCard("GAME/SAVE.DAT"), "saved");
  EXPECT_EQ(fs.Unlink("/.tmp1"), 0);
  EXPECT_FALSE(Listed("/", ".tmp1"));
}

TEST_F(CardFileSystemTest, MoveSendsUnderTheNewNameAndRemovesTheOld) {
  PutOnCard("GAME/A.TXT", "moved");
  EXPECT_EQ(fs.Rename("/GAME/A.TXT", "/MP3/B.TXT", false), 0);
  EXPECT_FALSE(std::filesystem::exists(Card("GAME/A.TXT")));
  EXPECT_EQ(OnCard("MP3/B.TXT"), "moved");
  PutOnCard("GAME/C.TXT", "c");
  now += ListingCache::kLife;  // put there behind the mount's back
  EXPECT_EQ(fs.Rename("/GAME/C.TXT", "/MP3/B.TXT", true), -EEXIST);
  EXPECT_EQ(fs.Rename("/GAME/C.TXT", "/MP3", false), -EISDIR);
  EXPECT_EQ(fs.Rename("/GAME/NONE.TXT", "/MP3/D.TXT", false), -ENOENT);
  // Folders: the console has no rename; mv copies and removes on EXDEV.
  EXPECT_EQ(fs.Rename("/GAME", "/GAMES", false), -EXDEV);
  EXPECT_TRUE(std::filesystem::is_directory(Card("GAME")));
}

TEST_F(CardFileSystemTest, FoldersAndRemovalMapTheirFailures) {
  EXPECT_EQ(fs.Mkdir("/GAME/SAVES"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(Card("GAME/SAVES")));
  EXPECT_EQ(fs.Mkdir("/game/saves"), -EEXIST);
  EXPECT_EQ(fs.Mkdir("/NONE/SAVES"), -ENOENT);
  PutOnCard("GAME/SAVES/S1.DAT", "1");
  now += std::chrono::seconds(10);
  EXPECT_EQ(fs.Rmdir("/GAME/SAVES"), -ENOTEMPTY);
  EXPECT_TRUE(std::filesystem::exists(Card("GAME/SAVES/S1.DAT")));
  EXPECT_EQ(fs.Rmdir("/GAME/SAVES/S1.DAT"), -ENOTDIR);
  EXPECT_EQ(fs.Unlink("/GAME/SAVES"), -EISDIR);
  EXPECT_EQ(fs.Unlink("/GAME/SAVES/S2.DAT"), -ENOENT);
  EXPECT_EQ(fs.Unlink("/game/saves/s1.dat"), 0);
  EXPECT_EQ(fs.Rmdir("/GAME/SAVES"), 0);
  EXPECT_FALSE(std::filesystem::exists(Card("GAME/SAVES")));
}

}  // namespace
}  // namespace zq::mount
