// The mount's rules that need no console: names, paths, the listing's life,
// the file cache's bound and the command's options.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "mount/file_cache.h"
#include "mount/listing_cache.h"
#include "mount/mount_names.h"
#include "mount/mount_options.h"
#include "support/temp_dir.h"

namespace zq::mount {
namespace {

// Every case checks the kind, the errno and whether a message is present. Names over the length
// are ENAMETOOLONG, other bad names are EINVAL, and dot names stay local with no error.
TEST(MountNames, NewFileNamesAreCardLocalOrRefused) {
  struct Case {
    const char* name;
    NameVerdict::Kind kind;
    int error;
  } cases[] = {
      {"GAME.ZXE", NameVerdict::kCard, 0},
      {"song.mp3", NameVerdict::kCard, 0},
      {".SONG.MP3.x1Y2z3", NameVerdict::kLocalOnly, 0},  // rsync's temporary name
      {".notes.txt.swp", NameVerdict::kLocalOnly, 0},    // an editor's swap file
      {"LONGNAME1.TXT", NameVerdict::kRefused, ENAMETOOLONG},
      {"README123", NameVerdict::kRefused, ENAMETOOLONG},  // 9 characters, no period
      {"LongFileName.mp3", NameVerdict::kRefused, ENAMETOOLONG},
      {"readme", NameVerdict::kRefused, EINVAL},
      {"a.txt.bak", NameVerdict::kRefused, EINVAL},
      {"a b.txt", NameVerdict::kRefused, EINVAL},
      {"a:b.txt", NameVerdict::kRefused, EINVAL},
      {"song.mpeg", NameVerdict::kRefused, EINVAL},
  };
  for (const Case& c : cases) {
    const NameVerdict verdict = JudgeFileName(c.name);
    EXPECT_EQ(verdict.kind, c.kind) << c.name;
    EXPECT_EQ(verdict.error, c.error) << c.name;
    // A message is present exactly when the name is refused: neither kCard nor kLocalOnly carries
    // one.
    EXPECT_EQ(verdict.message.empty(), c.kind != NameVerdict::kRefused) << c.name;
  }
  // The three lines are joined by newlines, with no newline after the last one.
  EXPECT_EQ(JudgeFileName("LONGNAME1.TXT").message,
            "too long file name\nmaximum 8 characters allowed for file name\n"
            "file name : LONGNAME1.TXT");
}

// Unlike file names, a folder's dot name is refused with EINVAL rather than kept local.
TEST(MountNames, FolderNamesNeverStayLocal) {
  EXPECT_EQ(JudgeFolderName("SAVES").kind, NameVerdict::kCard);
  EXPECT_EQ(JudgeFolderName(".git").error, EINVAL);
  EXPECT_EQ(JudgeFolderName("LONGFOLDER").error, ENAMETOOLONG);
  EXPECT_EQ(JudgeFolderName("MY DIR").error, EINVAL);
}

// Doubled slashes collapse, the root is its own parent with an empty name, and the key is the path
// in upper case, so "/game/run.zxe" and "/GAME/RUN.ZXE" share one key.
TEST(MountNames, PathsBecomeConsolePathsAndKeysIgnoreCase) {
  struct Case {
    const char* path;
    const char* console;
    const char* parent;
    const char* name;
    const char* key;
  } cases[] = {
      {"/", "zq:\\", "/", "", "/"},
      {"/GAME", "zq:\\GAME", "/", "GAME", "/GAME"},
      {"/game/run.zxe", "zq:\\game\\run.zxe", "/game", "run.zxe", "/GAME/RUN.ZXE"},
      {"/MP3//A.MP3", "zq:\\MP3\\A.MP3", "/MP3", "A.MP3", "/MP3/A.MP3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConsolePathOf(c.path), c.console) << c.path;
    EXPECT_EQ(ParentOf(c.path), c.parent) << c.path;
    EXPECT_EQ(NameOf(c.path), c.name) << c.path;
    EXPECT_EQ(PathKey(c.path), c.key) << c.path;
  }
  // A name the card cannot store never becomes a console path: a backslash
  // would split it into two names.
  EXPECT_FALSE(ConsolePathOf("/GAME/A\\B.TXT"));
  // A control byte is refused as well; the result converts to false.
  EXPECT_FALSE(ConsolePathOf("/A\x01.TXT"));
}

TEST(ListingCache, KeepsAListingForItsLifeOnlyAndDropsAllOnChange) {
  auto now = std::chrono::steady_clock::time_point{};
  // The clock is a lambda reading `now` by reference, so the test moves time forward without
  // sleeping.
  ListingCache cache([&now] { return now; });
  cache.Keep("/GAME", EntryList(2));
  // At one millisecond short of kLife the listing is still found; at exactly kLife it is gone, so
  // a listing lives for strictly less than kLife.
  now += ListingCache::kLife - std::chrono::milliseconds(1);
  ASSERT_NE(cache.Find("/GAME"), nullptr);
  EXPECT_EQ(cache.Find("/GAME")->size(), 2u);
  now += std::chrono::milliseconds(1);
  EXPECT_EQ(cache.Find("/GAME"), nullptr);
  cache.Keep("/GAME", EntryList(1));
  cache.Keep("/MP3", EntryList(1));
  // DropAll empties every path, whatever its age.
  cache.DropAll();
  EXPECT_EQ(cache.Find("/GAME"), nullptr);
  EXPECT_EQ(cache.Find("/MP3"), nullptr);
}

// Only the size counts in these tests; every byte is 7.
std::vector<std::uint8_t> Bytes(std::size_t n) {
  return std::vector<std::uint8_t>(n, 7);
}

TEST(FileState, EachEventMovesAFileAsTheTableSays) {
  using S = FileState;
  using E = FileEvent;
  constexpr S F = S::kFetched, W = S::kWritten, T = S::kSent, X = S::kFailed, L = S::kLocalOnly;
  // Rows: the state before; columns: write, send ok, send failed, listed as
  // sent, listed otherwise.
  const S table[][6] = {
      {F, W, F, F, F, F}, {W, W, T, X, W, W}, {T, W, T, T, F, F},
      {X, W, T, X, X, X}, {L, L, L, L, L, L},
  };
  // The event order matches columns 1 to 5 of the table; column 0 is the state before.
  const E events[] = {E::kWrite, E::kSendOk, E::kSendFailed, E::kListedAsSent, E::kListedOther};
  for (const auto& row : table) {
    for (int e = 0; e < 5; ++e) {
      // For example, the row {T, W, T, T, F, F} says a sent file that is then listed otherwise
      // falls back to kFetched; the kLocalOnly row never leaves its state.
      EXPECT_EQ(NextState(row[0], events[e]), row[e + 1])
          << "from " << static_cast<int>(row[0]) << " on " << e;
    }
  }
}

TEST(FileCache, EvictsClosedCleanFilesLeastRecentlyUsedFirst) {
  test::TempDir root;
  // The bound is 2500 bytes, and the files live in a "mount-1" folder under root.
  FileCache cache(root.Path(), "mount-1", 2500);
  ASSERT_TRUE(cache.Usable());
  const char* keys[] = {"/OLD", "/OPEN", "/DIRTY", "/LOCAL", "/NEW"};
  for (const char* key : keys) {
    CachedFile* file = cache.Make(key, key);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(WriteContent(file->content, Bytes(1000)));
    // The content was written outside the cache, so Recount brings the cache's byte total up to
    // date.
    cache.Recount(*file);
  }
  cache.Find("/OPEN")->opens = 1;
  cache.Find("/DIRTY")->state = FileState::kFailed;
  cache.Find("/LOCAL")->state = FileState::kLocalOnly;
  cache.Touch(*cache.Find("/OLD"));  // now the most recently used
  cache.Trim();
  // 5000 bytes over a bound of 2500: NEW goes first, then OLD; what is
  // open, unsent or local stays even past the bound.
  EXPECT_EQ(cache.Find("/NEW"), nullptr);
  EXPECT_EQ(cache.Find("/OLD"), nullptr);
  EXPECT_NE(cache.Find("/OPEN"), nullptr);
  EXPECT_NE(cache.Find("/DIRTY"), nullptr);
  EXPECT_NE(cache.Find("/LOCAL"), nullptr);
  // The three protected files of 1000 bytes each stay, 500 bytes over the bound.
  EXPECT_EQ(cache.Bytes(), 3000u);
}

TEST(FileCache, LivesUnderTheUserCacheFolderAndClearsAbandonedMounts) {
  test::TempDir root;
  ::setenv("XDG_CACHE_HOME", root.Path().c_str(), 1);
  // DefaultRoot is $XDG_CACHE_HOME/zq61.
  EXPECT_EQ(FileCache::DefaultRoot(), root.Path() / "zq61");
  ::unsetenv("XDG_CACHE_HOME");
  // A folder of a mount whose process is gone (pid far above pid_max).
  std::filesystem::create_directories(root.Path() / "mount-999999999");
  std::filesystem::path content;
  {
    // Constructing the cache clears the folders of mounts whose process is gone.
    FileCache cache(root.Path(), "mount-5", 1 << 20);
    EXPECT_FALSE(std::filesystem::exists(root.Path() / "mount-999999999"));
    content = cache.Make("/A.TXT", "/A.TXT")->content;
    EXPECT_EQ(content.parent_path(), root.Path() / "mount-5");
  }
  // Destroying the cache removes its own folder and the content in it.
  EXPECT_FALSE(std::filesystem::exists(root.Path() / "mount-5"));
}

TEST(MountOptions, ParsesWhatTheCommandTakes) {
  std::string error;
  auto options = ParseMountOptions(
      {"--background", "-o", "allow_other", "--cache-size", "64", "/mnt/card"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_FALSE(options->foreground);
  EXPECT_EQ(options->fuseOptions, std::vector<std::string>{"allow_other"});
  // --cache-size counts MiB: 64 << 20 is 67108864 bytes.
  EXPECT_EQ(options->cacheBytes, std::uint64_t{64} << 20);
  EXPECT_EQ(options->mountPoint, "/mnt/card");
  // Without --background the mount runs in the foreground.
  EXPECT_TRUE(ParseMountOptions({"/mnt/card"}, error)->foreground);
  const std::vector<std::vector<std::string>> wrong = {
      {}, {"-o"}, {"a", "b"}, {"--cache-size", "0", "a"}, {"--cache-size", "x", "a"}, {"-x", "a"}};
  for (const auto& words : wrong) {
    // The word count tells which wrong command line passed.
    EXPECT_FALSE(ParseMountOptions(words, error)) << words.size();
  }
}

}  // namespace
}  // namespace zq::mount
