// The Windows side of the file services: what the POSIX tests check with
// modes and links, checked here with attributes and share modes.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/local_file.h"
#include "platform/pc_subfolders.h"
#include "platform/replace_file.h"
#include "platform/utf8_path.h"
#include "platform/windows/win_files.h"
#include "support/temp_dir.h"

#undef ReplaceFile

namespace zq {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as stored, with no line-ending translation, so the contents compare
// exactly.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The tests count these entries to see that no temporary file was left beside the target.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(Utf8OfPath(entry.path().filename()));
  }
  return names;
}

// Gives INVALID_FILE_ATTRIBUTES when the path cannot be read; the link test uses that to see
// whether a link really exists.
DWORD Attributes(const fs::path& path) {
  return ::GetFileAttributesW(path.c_str());
}

const std::vector<std::uint8_t> kNew{'n', 'e', 'w'};

// Each test starts with the target holding "old", written through ReplaceFile itself, under a
// non-ASCII name in its own temporary folder.
class WindowsReplaceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    target = dir.Path() / PathFromUtf8("\xEC\x84\xA0\xED\x83\x9D.sav");  // "선택.sav"
    ASSERT_EQ(ReplaceFile(target, std::vector<std::uint8_t>{'o', 'l', 'd'}), ReplaceResult::kOk);
  }
  // Resetting the attributes ensures that no read-only or hidden mark set by a test stays on the
  // file after it.
  void TearDown() override { ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL); }
  test::TempDir dir{"zq-replace"};
  fs::path target;
};

TEST_F(WindowsReplaceFile, ReplacesWholeAndShowsTheNewFile) {
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(Attributes(target) & FILE_ATTRIBUTE_HIDDEN, 0u) << "the temporary's mark went";
  ASSERT_EQ(ReplaceFile(target, kNew), ReplaceResult::kOk);
  EXPECT_EQ(Read(target), "new");
  // Even with empty contents and false as the third argument the replacement succeeds, giving a
  // zero-size file, and only one entry remains in the folder.
  ASSERT_EQ(ReplaceFile(target, {}, false), ReplaceResult::kOk);
  EXPECT_EQ(fs::file_size(target), 0u);
  EXPECT_EQ(Names(dir.Path()).size(), 1u);
}

// The hidden mark set on the old file must carry over to the file that replaces it.
TEST_F(WindowsReplaceFile, AReplacedFileKeepsItsOwnAttributes) {
  ASSERT_TRUE(::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_EQ(ReplaceFile(target, kNew), ReplaceResult::kOk);
  EXPECT_EQ(Read(target), "new");
  EXPECT_NE(Attributes(target) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(WindowsReplaceFile, FailuresKeepTheOldFileAndLeaveNothingBeside) {
  // A file made read-only is refused as opening it for writing would be.
  ASSERT_TRUE(::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
  // errno is cleared first, so the check sees the value set by this ReplaceFile call and not a
  // leftover.
  errno = 0;
  EXPECT_EQ(ReplaceFile(target, kNew), ReplaceResult::kCreateFailed);
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(Read(target), "old");
  EXPECT_NE(Attributes(target) & FILE_ATTRIBUTE_READONLY, 0u);
  // The mark is cleared again so that the next case fails because of the held handle alone, not
  // the read-only mark.
  ASSERT_TRUE(::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL));

  // A file another program holds without sharing cannot be replaced.
  {
    // With share mode 0, no other open can use the file while `held` lives; the block's end closes
    // it before the contents are checked.
    const win::Handle held(::CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held.Valid());
    errno = 0;
    EXPECT_EQ(ReplaceFile(target, kNew), ReplaceResult::kCreateFailed);
    EXPECT_EQ(errno, EACCES);
  }
  EXPECT_EQ(Read(target), "old");

  // A folder is never replaced by a file; a missing folder takes no file.
  fs::create_directory(dir / "sub");
  EXPECT_EQ(ReplaceFile(dir / "sub", kNew), ReplaceResult::kCreateFailed);
  EXPECT_TRUE(fs::is_directory(dir / "sub"));
  errno = 0;
  EXPECT_EQ(ReplaceFile(dir / "missing" / "a.bin", kNew), ReplaceResult::kCreateFailed);
  EXPECT_EQ(errno, ENOENT);
  // A path that ends in a separator names a folder, not a file, so it is refused too.
  EXPECT_EQ(ReplaceFile(dir / "sub" / "", kNew), ReplaceResult::kCreateFailed);
  // Two entries, the target and sub, show that every failed call above removed its temporary.
  EXPECT_EQ(Names(dir.Path()).size(), 2u)
      << "no temporary is left: " << testing::PrintToString(Names(dir.Path()));
}

// A device is no file: refused at once, as a pipe or a device is elsewhere.
TEST(WindowsFileServices, ADeviceIsNotAFileToRead) {
  // out starts non-empty and error starts at -1, so the test can see that the failed read empties
  // out.
  std::vector<std::uint8_t> out{1};
  int error = -1;
  EXPECT_EQ(ReadWholeLocalFile("NUL", 1000, out, error), LocalReadResult::kOpenFailed);
  EXPECT_TRUE(out.empty());
  const PositionedReader device("NUL");
  // Opening NUL may be refused; only when it opens must its kind be reported as kOther.
  if (device.IsOpen()) {
    ASSERT_TRUE(device.Info().has_value());
    EXPECT_EQ(device.Info()->kind, LocalFileInfo::Kind::kOther);
  }
}

// Windows paths also part at '\\' and name drives and streams with ':': a
// name from the console holding one would leave the chosen folder.
TEST(WindowsFileServices, BackslashesAndColonsNameNoSingleEntry) {
  // Each of these names holds a backslash or a colon, so each must be refused as a single entry.
  for (const char* name : {"..\\A.TXT", "SUB\\A.TXT", "\\A.TXT", "C:A.TXT", "A.TXT:stream"}) {
    EXPECT_FALSE(IsSingleEntryName(name)) << name;
  }
  EXPECT_TRUE(IsSingleEntryName("A.TXT"));
}

TEST(WindowsFileServices, SystemErrorsBecomeErrnoValues) {
  const struct {
    DWORD error;
    int expected;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, ENOENT},
      {ERROR_PATH_NOT_FOUND, ENOENT},
      {ERROR_ACCESS_DENIED, EACCES},
      {ERROR_SHARING_VIOLATION, EACCES},
      {ERROR_WRITE_PROTECT, EACCES},
      {ERROR_DISK_FULL, ENOSPC},
      {ERROR_HANDLE_DISK_FULL, ENOSPC},
      {ERROR_FILE_EXISTS, EEXIST},
      {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
      {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
      {ERROR_CRC, EIO},
  };
  // Streaming c.error names the failing code when a mapping is wrong.
  for (const auto& c : cases) {
    EXPECT_EQ(win::ErrnoOf(c.error), c.expected) << c.error;
  }
}

TEST(WindowsFileServices, FileTimesCountSecondsFrom1970TowardsThePast) {
  // Builds the FILETIME `steps` 100-ns units after the value UnixSeconds reads as 0, split into
  // its low and high 32-bit halves; 10'000'000 steps make one second.
  const auto at = [](std::int64_t steps) {
    const auto value = static_cast<std::uint64_t>(116'444'736'000'000'000 + steps);
    return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
  };
  EXPECT_EQ(win::UnixSeconds(at(0)), 0);
  // Seconds round toward the past: 9'999'999 steps is still 0 s, but -1 step is already -1 s, and
  // -10'000'001 steps is -2 s.
  EXPECT_EQ(win::UnixSeconds(at(9'999'999)), 0);
  EXPECT_EQ(win::UnixSeconds(at(10'000'000)), 1);
  EXPECT_EQ(win::UnixSeconds(at(-1)), -1);
  EXPECT_EQ(win::UnixSeconds(at(-10'000'000)), -1);
  EXPECT_EQ(win::UnixSeconds(at(-10'000'001)), -2);
  // 17'816'400'000'000'000 steps divided by 10'000'000 gives 1'781'640'000 s; this value needs the
  // high half of the FILETIME.
  EXPECT_EQ(win::UnixSeconds(at(17'816'400'000'000'000)), 1'781'640'000);
}

TEST(WindowsFileServices, SubfoldersAreToldByTheListing) {
  test::TempDir root("zq-subfolders");
  const fs::path folder = root / PathFromUtf8("\xED\x8F\xB4\xEB\x8D\x94");  // "폴더"
  fs::create_directory(folder);
  EXPECT_FALSE(HasSubfolder(Utf8OfPath(folder)));
  // Thirty plain files fill the listing without any folder, and the answer must stay false.
  for (int i = 0; i < 30; ++i) {
    std::ofstream(folder / ("f" + std::to_string(i)));
  }
  EXPECT_FALSE(HasSubfolder(Utf8OfPath(folder)));
  const fs::path hidden = folder / "sub";
  fs::create_directory(hidden);
  // The only subfolder is hidden, and it must still count.
  ASSERT_TRUE(::SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN));
  EXPECT_TRUE(HasSubfolder(Utf8OfPath(folder)));
  // A trailing separator of either kind must give the same answer.
  EXPECT_TRUE(HasSubfolder(Utf8OfPath(folder) + "\\"));
  EXPECT_TRUE(HasSubfolder(Utf8OfPath(folder) + "/"));
  EXPECT_FALSE(HasSubfolder(Utf8OfPath(folder / "f1")));
  // A file, a missing path and an empty string must all give false.
  EXPECT_FALSE(HasSubfolder(Utf8OfPath(folder / "missing")));
  EXPECT_FALSE(HasSubfolder(""));
}

// A link counts for what it names: a folder, or nothing when it dangles.
TEST(WindowsFileServices, LinksCountForWhatTheyName) {
  test::TempDir root("zq-links");
  fs::create_directory(root / "elsewhere");
  std::ofstream(root / "file");
  const struct {
    const char* what;
    fs::path target;
    bool folder;
    bool has;
  } cases[] = {
      {"a link to a folder", root / "elsewhere", true, true},
      {"a link to a file", root / "file", false, false},
      {"a dangling link", root / "gone", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own folder holding one entry named link, so HasSubfolder sees only that
    // link.
    const fs::path folder = root / (std::string("f-") + c.what);
    fs::create_directory(folder);
    const DWORD flags = (c.folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) |
                        SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    // Some systems report a link made without making it.
    if (!::CreateSymbolicLinkW((folder / "link").c_str(), c.target.c_str(), flags) ||
        Attributes(folder / "link") == INVALID_FILE_ATTRIBUTES) {
      // GTEST_SKIP inside the loop ends the whole test, including the cases not yet run.
      GTEST_SKIP() << "this system makes no symbolic links here";
    }
    // HasSubfolder must be true only when the link names a folder that exists, so a dangling
    // folder link gives false.
    EXPECT_EQ(HasSubfolder(Utf8OfPath(folder)), c.has);
    // With false as the second argument, the link's own info must be kOther in all three cases,
    // whether it names a folder, a file or nothing.
    const auto link = LocalFileInfoOf(folder / "link", false);
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->kind, LocalFileInfo::Kind::kOther);
  }
}

}  // namespace
}  // namespace zq
