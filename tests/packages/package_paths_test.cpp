/*
 * Checks the package path helpers. Extensions are read from file names and compared without regard
 * to case. A remembered folder is taken from a chosen file, and a starting folder is built when
 * none is stored. BackupPathFor maps a package entry's backslash-separated relative path and its
 * name to a file below a PC backup folder, converting each component to a PC path. It returns an
 * empty result for any input that would not name one file strictly inside that folder.
 */
#include "packages/package_paths.h"
#include "platform/utf8_path.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(PackagePathsTest, ExtensionIsTheTextAfterTheLastDot) {
  // The extension keeps its original case and comes from the last dot only, so "A.B.ZXE" gives
  // "ZXE". A name without a dot, or one ending in a dot, gives an empty extension.
  EXPECT_EQ(ExtensionOf("/a/demo.FPK"), "FPK");
  EXPECT_EQ(ExtensionOf("A.B.ZXE"), "ZXE");
  EXPECT_EQ(ExtensionOf("noextension"), "");
  EXPECT_EQ(ExtensionOf("trailing."), "");
  EXPECT_TRUE(EqualsIgnoringCase("fPk", "FPK"));
  // Text that only shares a prefix does not count as equal, even when the case is ignored.
  EXPECT_FALSE(EqualsIgnoringCase("fpk", "fpkx"));
}

TEST(PackagePathsTest, StoredFolderIsTheChosenFilesFolder) {
  EXPECT_EQ(FolderOfFile("/home/me/packages/demo.fpk"), "/home/me/packages");
  EXPECT_EQ(FolderOfFile("demo.fpk"), "");
  // With no stored folder, the install folder is joined with the subfolder, and its trailing slash
  // is not doubled. A non-empty stored folder wins as it is.
  EXPECT_EQ(StartFolder("", "/opt/zq61/", "package"), "/opt/zq61/package");
  EXPECT_EQ(StartFolder("/kept", "/opt/zq61/", "package"), "/kept");
}

TEST(PackagePathsTest, BackupPathFollowsTheEntrysRelativePath) {
  const std::filesystem::path backup = "/pc/backup";
  EXPECT_EQ(BackupPathFor(backup, "", "DEMO.ZXE"), backup / "DEMO.ZXE");
  // Each backslash-separated component after the leading backslash becomes one folder level, and
  // an empty path puts the name directly in the backup folder.
  EXPECT_EQ(BackupPathFor(backup, "\\DATA\\SOUND", "A.DAT"), backup / "DATA" / "SOUND" / "A.DAT");
  // A CP949 name becomes its UTF-8 form on the PC ("가" is B0 A1).
  EXPECT_EQ(BackupPathFor(backup, "\\\xB0\xA1", "A.DAT"),
            backup / PathFromUtf8("\xEA\xB0\x80") / "A.DAT");
}

TEST(PackagePathsTest, BackupPathRefusesWhatLeadsOutOfTheFolder) {
  const std::filesystem::path backup = "/pc/backup";
  // Each pair must give an empty result. The cases cover dot components, a path without a leading
  // backslash, forward slashes, drive prefixes, empty components such as a doubled or trailing
  // backslash, and names that are empty, dots, or hold separators, a drive or a NUL byte.
  for (const auto& [path, name] :
       std::vector<std::pair<std::string, std::string>>{{"\\..", "A"},
                                                        {"\\.", "A"},
                                                        {"\\A\\..\\..", "A"},
                                                        {"..", "A"},
                                                        {"A", "B"},
                                                        {"/etc", "A"},
                                                        {"\\/etc", "A"},
                                                        {"C:\\X", "A"},
                                                        {"\\C:", "A"},
                                                        {"\\\\", "A"},
                                                        {"\\A\\", "B"},
                                                        {"", ".."},
                                                        {"", "."},
                                                        {"", ""},
                                                        {"", "a/b"},
                                                        {"", "a\\b"},
                                                        {"", "C:"},
                                                        {"", std::string("a\0b", 3)}}) {
    // The streamed text names the failing pair in the test output.
    EXPECT_FALSE(BackupPathFor(backup, path, name)) << path << " | " << name;
  }
}

}  // namespace
}  // namespace zq
