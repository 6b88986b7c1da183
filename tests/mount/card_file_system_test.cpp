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
#include "support/emulated_console.h"
#include "support/temp_dir.h"

namespace zq::mount {
namespace {

class CardFileSystemTest : public ::testing::Test {
 protected:
  CardFileSystemTest() { console.Console().SetRecording(true); }

  std::filesystem::path Card(const std::string& relative) const {
    return console.CardDir() / relative;
  }
  void PutOnCard(const std::string& relative, const std::string& bytes) {
    std::ofstream(Card(relative), std::ios::binary) << bytes;
  }
  std::string OnCard(const std::string& relative) const {
    std::ifstream in(Card(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Commands of this code the console was sent: a code packet is zero but
  // for its first byte.
  int Commands(std::uint8_t code) {
    int count = 0;
    for (const auto& packet : console.Console().Received()) {
      count += !packet.empty() && packet[0] == code &&
               std::all_of(packet.begin() + 1, packet.end(), [](auto b) { return b == 0; });
    }
    return count;
  }

  // Creates and writes a file in writes of `chunk` bytes; the result of its
  // close (flush, then release).
  int WriteFile(const std::string& path, const std::string& bytes, std::size_t chunk = 4096) {
    std::uint64_t h = 0;
    if (int r = fs.Create(path, h); r != 0) {
      return r;
    }
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
      const std::size_t n = std::min(chunk, bytes.size() - at);
      EXPECT_EQ(fs.Write(h, bytes.data() + at, n, static_cast<std::int64_t>(at)),
                static_cast<long>(n));
    }
    const int flushed = fs.Flush(h);
    EXPECT_EQ(fs.Release(h), 0);
    return flushed;
  }
  std::string ReadFile(const std::string& path, std::size_t limit = 1 << 24) {
    std::uint64_t h = 0;
    EXPECT_EQ(fs.Open(path, O_RDONLY, h), 0) << path;
    std::string bytes(limit, '\0');
    const long n = fs.Read(h, bytes.data(), bytes.size(), 0);
    EXPECT_GE(n, 0);
    fs.Flush(h);
    fs.Release(h);
    bytes.resize(static_cast<std::size_t>(std::max(0L, n)));
    return bytes;
  }
  // A file written and closed while the console is away: unsent.
  void LeaveUnsent(const std::string& path, const std::string& bytes) {
    std::uint64_t h = 0;
    ASSERT_EQ(fs.Create(path, h), 0);
    ASSERT_EQ(fs.Write(h, bytes.data(), bytes.size(), 0), static_cast<long>(bytes.size()));
    console.Unplug();
    EXPECT_EQ(fs.Flush(h), -EIO);
    fs.Release(h);
  }
  bool Listed(const std::string& folder, const std::string& name) {
    std::vector<DirEntry> entries;
    EXPECT_EQ(fs.ReadDir(folder, entries), 0);
    return std::any_of(entries.begin(), entries.end(),
                       [&](const DirEntry& e) { return e.name == name; });
  }

  test::EmulatedConsole console;
  std::unique_ptr<LinkSession> link = console.Connected();
  test::TempDir cacheRoot;
  FileCache cache{cacheRoot.Path(), "mount-test", 64 << 20};
  std::ostringstream err;
  std::chrono::steady_clock::time_point now{};
  CardFileSystem fs{*link, cache, err, [this] { return now; }};
};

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

TEST_F(CardFileSystemTest, ListingsAreKeptBrieflyAndDroppedOnEveryChange) {
  for (int i = 0; i < 5; ++i) {
    PutOnCard("MP3/S" + std::to_string(i) + ".MP3", "s");
  }
  NodeAttr attr;
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(fs.GetAttr("/MP3/S" + std::to_string(i) + ".MP3", attr), 0);
  }
  EXPECT_TRUE(Listed("/MP3", "S0.MP3"));
  EXPECT_EQ(Commands(wire::cmd::kListFull), 1);
  // Changes made through the mount are written into the kept listing: a
  // copy of many files into one folder lists it once.
  EXPECT_EQ(fs.Mkdir("/MP3/NEW"), 0);
  EXPECT_EQ(WriteFile("/MP3/new.txt", "n"), 0);
  EXPECT_EQ(fs.Unlink("/MP3/S0.MP3"), 0);
  std::vector<DirEntry> entries;
  ASSERT_EQ(fs.ReadDir("/MP3", entries), 0);
  std::vector<std::string> names;
  for (const DirEntry& entry : entries) {
    names.push_back(entry.name);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"NEW", "NEW.TXT", "S1.MP3", "S2.MP3", "S3.MP3", "S4.MP3"}));
  EXPECT_FALSE(Listed("/MP3/NEW", "X"));  // a new folder is known empty
  EXPECT_EQ(Commands(wire::cmd::kListFull), 1);
  // A failed change drops what is kept; so does the end of a listing's life.
  EXPECT_EQ(fs.Mkdir("/MP3/NONE/DEEP"), -ENOENT);
  now += ListingCache::kLife;
  EXPECT_TRUE(Listed("/MP3", "NEW"));
  EXPECT_EQ(Commands(wire::cmd::kListFull), 3);
}

TEST_F(CardFileSystemTest, ConsoleGoneFailsWithEioAndServesAgainWhenBack) {
  std::uint64_t h = 0;
  ASSERT_EQ(fs.Create("/GAME/HALF.BIN", h), 0);
  ASSERT_EQ(fs.Write(h, "data", 4, 0), 4);
  console.Unplug();
  EXPECT_EQ(fs.Flush(h), -EIO);
  EXPECT_EQ(fs.Release(h), 0);  // the failure reached close(); not tried twice
  EXPECT_NE(err.str().find("failed to open USB port"), std::string::npos) << err.str();
  NodeAttr attr;
  EXPECT_EQ(fs.GetAttr("/GAME", attr), -EIO);
  console.Plug();
  ASSERT_EQ(fs.GetAttr("/GAME", attr), 0);
  EXPECT_TRUE(attr.folder);
  // The content stays, unsent and listed, and goes with the next close.
  EXPECT_FALSE(std::filesystem::exists(Card("GAME/HALF.BIN")));
  EXPECT_TRUE(Listed("/GAME", "HALF.BIN"));
  ASSERT_EQ(fs.GetAttr("/GAME/HALF.BIN", attr), 0);
  EXPECT_EQ(attr.size, 4u);
  EXPECT_EQ(ReadFile("/GAME/HALF.BIN"), "data");
  ASSERT_EQ(fs.Open("/GAME/HALF.BIN", O_WRONLY, h), 0);
  EXPECT_EQ(fs.Flush(h), 0);
  fs.Release(h);
  EXPECT_EQ(OnCard("GAME/HALF.BIN"), "data");
  EXPECT_EQ(WriteFile("/GAME/WHOLE.BIN", "whole"), 0);
  EXPECT_EQ(OnCard("GAME/WHOLE.BIN"), "whole");
  // What a failure left unsent is kept, and named, when the mount ends.
  EXPECT_EQ(WriteFile("/GAME/.notes.swp", "local"), 0);
  ASSERT_EQ(fs.Create("/GAME/LAST.BIN", h), 0);
  ASSERT_EQ(fs.Write(h, "last", 4, 0), 4);
  console.Unplug();
  EXPECT_EQ(fs.Flush(h), -EIO);
  fs.Release(h);
  test::TempDir kept;
  EXPECT_EQ(fs.Finish(kept.Path()), 2);
  std::ifstream last(kept.Path() / "GAME" / "LAST.BIN");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(last), {}), "last");
  EXPECT_TRUE(std::filesystem::exists(kept.Path() / "GAME" / ".notes.swp"));
  EXPECT_NE(err.str().find("kept /GAME/LAST.BIN"), std::string::npos) << err.str();
}

TEST_F(CardFileSystemTest, ALinkFailureInsideASendLeavesNothingOnTheCard) {
  // The console stops answering in the middle of the file's data.
  link->SetTiming(LinkTiming{std::chrono::milliseconds(50)});
  console.Console().AddFault(emu::Fault::NoReply(wire::cmd::kSendFile, 4));
  EXPECT_EQ(WriteFile("/GAME/CUT.BIN", std::string(300000, 'c'), 1 << 20), -EIO);
  EXPECT_FALSE(std::filesystem::exists(Card("GAME/CUT.BIN")));
}

TEST_F(CardFileSystemTest, AConsoleThatStopsAnsweringCostsACallOneTimeOut) {
  // A console that stops answering costs a call one of the link's time-outs
  // (40 of its seconds for a listing), not one per command the call would
  // send: a move whose target folder cannot be listed sends nothing more.
  link->SetTiming(LinkTiming{std::chrono::milliseconds(50)});
  PutOnCard("GAME/MOVE.TXT", "m");
  NodeAttr attr;
  ASSERT_EQ(fs.GetAttr("/GAME/MOVE.TXT", attr), 0);
  console.Console().AddFault(emu::Fault::NoReply(wire::cmd::kListFull, 0));
  console.Console().AddFault(emu::Fault::NoReply(wire::cmd::kListFull, 0));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(fs.Rename("/GAME/MOVE.TXT", "/MP3/MOVE.TXT", false), -EIO);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50 * 50));
  EXPECT_EQ(OnCard("GAME/MOVE.TXT"), "m");
}

TEST_F(CardFileSystemTest, TruncateSendsAClosedFileAndWaitsForAnOpenWriter) {
  PutOnCard("T.TXT", "0123456789");
  EXPECT_EQ(fs.Truncate("/T.TXT", 4, nullptr), 0);
  EXPECT_EQ(OnCard("T.TXT"), "0123");
  std::uint64_t h = 0;
  ASSERT_EQ(fs.Open("/T.TXT", O_WRONLY, h), 0);
  EXPECT_EQ(fs.Truncate("/T.TXT", 2, nullptr), 0);
  EXPECT_EQ(OnCard("T.TXT"), "0123");
  EXPECT_EQ(fs.Flush(h), 0);
  EXPECT_EQ(fs.Release(h), 0);
  EXPECT_EQ(OnCard("T.TXT"), "01");
  // An open with O_TRUNC fetches nothing.
  ASSERT_EQ(fs.Open("/T.TXT", O_WRONLY | O_TRUNC, h), 0);
  fs.Release(h);
  EXPECT_EQ(OnCard("T.TXT"), "");
  EXPECT_EQ(Commands(wire::cmd::kReceiveFile), 1);
}

TEST_F(CardFileSystemTest, ACopyIsServedOnlyWhileTheCardListsItAsSent) {
  // An 8-byte save written through the mount, then changed on the console:
  // same size, a later date. Once the listing expires the new bytes show.
  EXPECT_EQ(WriteFile("/GAME/SAVE.DAT", "AAAAAAAA"), 0);
  PutOnCard("GAME/SAVE.DAT", "BBBBBBBB");
  std::filesystem::last_write_time(
      Card("GAME/SAVE.DAT"), std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
  now += ListingCache::kLife;
  EXPECT_EQ(ReadFile("/GAME/SAVE.DAT"), "BBBBBBBB");
  // A console connected again may hold another card: nothing is believed,
  // not even a file of the same size and date.
  const auto date = std::filesystem::last_write_time(Card("GAME/SAVE.DAT"));
  console.Unplug();
  NodeAttr attr;
  EXPECT_EQ(fs.GetAttr("/GAME", attr), -EIO);
  PutOnCard("GAME/SAVE.DAT", "CCCCCCCC");
  std::filesystem::last_write_time(Card("GAME/SAVE.DAT"), date);
  console.Plug();
  EXPECT_EQ(ReadFile("/GAME/SAVE.DAT"), "CCCCCCCC");
}

TEST_F(CardFileSystemTest, DoubleByteNamesAreNeverFolded) {
  // 햏 is C1 64 and 핪 is C1 44 in CP949: the second bytes are the codes of
  // 'd' and 'D', yet the names are two.
  EXPECT_EQ(WriteFile("/햏.TXT", "one"), 0);
  EXPECT_EQ(WriteFile("/핪.TXT", "two"), 0);
  EXPECT_TRUE(Listed("/", "햏.TXT"));
  EXPECT_EQ(ReadFile("/햏.TXT"), "one");
  EXPECT_EQ(ReadFile("/핪.TXT"), "two");
  now += ListingCache::kLife;
  EXPECT_EQ(ReadFile("/햏.TXT"), "one");
  EXPECT_EQ(ReadFile("/핪.TXT"), "two");
}

TEST_F(CardFileSystemTest, AFolderIsEmptyOnlyWhenTheConsoleListsNothingInIt) {
  ASSERT_EQ(fs.Mkdir("/GAME/HID"), 0);
  std::ofstream(Card("GAME/HID") / "A\x7F.SAV") << "hidden";
  now += ListingCache::kLife;
  EXPECT_FALSE(Listed("/GAME/HID", "A\x7F.SAV"));
  EXPECT_EQ(fs.Rmdir("/GAME/HID"), -ENOTEMPTY);
  EXPECT_TRUE(std::filesystem::exists(Card("GAME/HID") / "A\x7F.SAV"));
  EXPECT_NE(err.str().find("A\u2421.SAV"), std::string::npos) << err.str();
}

TEST_F(CardFileSystemTest, PathsTheLinkCouldNotNameAgainAreRefused) {
  // Folders down to a console path of 246 bytes; a folder is listed with a
  // backslash after its path, so one of 254 could never be listed.
  std::string path;
  for (int i = 0; i < 27; ++i) {
    path += "/DIRNAME" + std::to_string(i % 10);
    ASSERT_EQ(fs.Mkdir(path), 0) << path.size();
  }
  ASSERT_EQ(std::string("zq:").size() + path.size(), 246u);
  EXPECT_EQ(fs.Mkdir(path + "/ABCDEFG"), -ENAMETOOLONG);
  EXPECT_EQ(WriteFile(path + "/ABCDE.TXT", "x"), -ENAMETOOLONG);
  EXPECT_EQ(Commands(wire::cmd::kSendFile), 0);
  EXPECT_NE(err.str().find("too long path"), std::string::npos);
  EXPECT_EQ(fs.Rmdir(path), 0);
}

TEST_F(CardFileSystemTest, StatFsGivesTheCardsSpace) {
  CardSpace space;
  ASSERT_EQ(fs.StatFs(space), 0);
  EXPECT_EQ(space.total, 16u << 20);
  EXPECT_EQ(space.used, 5u * 16384);
  EXPECT_EQ(space.free, (16u << 20) - 5u * 16384);
}

// A mount killed before it ended leaves its cache folder behind: the next
// mount keeps what that one had not sent (named by the markers beside the
// content) and removes the rest.
TEST_F(CardFileSystemTest, WhatAKilledMountHadNotSentIsKeptByTheNextOne) {
  const auto markers = [this] {
    std::vector<std::string> named;
    for (const auto& entry : std::filesystem::directory_iterator(cache.Folder())) {
      if (entry.path().extension() == ".unsent") {
        std::ifstream in(entry.path(), std::ios::binary);
        named.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
    }
    return named;
  };
  EXPECT_EQ(WriteFile("/GAME/SENT.SAV", "ok"), 0);
  EXPECT_TRUE(markers().empty());
  LeaveUnsent("/GAME/A.SAV", "SAVE");
  std::uint64_t h = 0;
  EXPECT_EQ(markers(), std::vector<std::string>{"/GAME/A.SAV"});

  const pid_t dead = ::fork();
  if (dead == 0) {
    ::_exit(0);
  }
  ::waitpid(dead, nullptr, 0);
  const std::filesystem::path left = cacheRoot / ("mount-" + std::to_string(dead));
  std::filesystem::copy(cache.Folder(), left);
  std::ofstream(left / "f99", std::ios::binary) << "outside";
  std::ofstream(left / "f99.unsent", std::ios::binary) << "/../../OUT.TXT";  // never followed
  test::TempDir keep;
  const std::vector<std::string> said = KeepAbandonedUnsent(cacheRoot.Path(), keep.Path());
  ASSERT_EQ(said.size(), 1u);
  EXPECT_TRUE(said[0].starts_with("kept /GAME/A.SAV")) << said[0];
  std::ifstream kept(keep / "GAME" / "A.SAV", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "SAVE");
  FileCache next(cacheRoot.Path(), "mount-next", 1 << 20);
  EXPECT_FALSE(std::filesystem::exists(left));

  console.Plug();
  ASSERT_EQ(fs.Open("/GAME/A.SAV", O_WRONLY, h), 0);
  EXPECT_EQ(fs.Flush(h), 0);
  fs.Release(h);
  EXPECT_TRUE(markers().empty());
}

// A keep folder that cannot be written (its place is a file): nothing is
// lost. The content and its marker stay in the cache folder, which stays
// after the mount too, and a later mount keeps them once it can, once.
TEST_F(CardFileSystemTest, WhatCannotBeKeptStaysForTheNextMount) {
  EXPECT_EQ(WriteFile("/GAME/.notes.swp", "local"), 0);
  LeaveUnsent("/GAME/A.SAV", "SAVE");
  test::TempDir keep;
  std::ofstream(keep / "file") << "in the way";
  const auto blocked = keep / "file" / "kept";
  EXPECT_EQ(fs.Finish(blocked), 0);
  EXPECT_NE(err.str().find("it stays in " + cache.Folder().string()), std::string::npos)
      << err.str();

  // The folder as the ended mount leaves it, its process gone.
  const auto left = cacheRoot / "mount-999999999";
  std::filesystem::copy(cache.Folder(), left);
  const auto said = [&](const std::filesystem::path& into) {
    std::string lines;
    for (const std::string& line : KeepAbandonedUnsent(cacheRoot.Path(), into)) {
      lines += line.substr(0, line.find(' ')) + ';';
    }
    FileCache next(cacheRoot.Path(), "mount-next", 1 << 20);
    return lines;
  };
  EXPECT_EQ(said(blocked), "cannot;cannot;");
  EXPECT_TRUE(std::filesystem::exists(left));
  EXPECT_EQ(said(keep / "ok"), "kept;kept;");
  EXPECT_FALSE(std::filesystem::exists(left));
  std::ifstream saved(keep / "ok" / "GAME" / "A.SAV", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "SAVE");
  EXPECT_TRUE(std::filesystem::exists(keep / "ok" / "GAME" / ".notes.swp"));
}

}  // namespace
}  // namespace zq::mount
