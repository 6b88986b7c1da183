// The mount's file system against the in-process console, without a mount:
// the console coming and going, listings, names and paths, and what a mount
// keeps of what it could not send.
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
