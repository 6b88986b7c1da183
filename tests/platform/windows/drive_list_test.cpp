// The PC's drive letters as the computer node lists them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/windows/drive_list.h"

namespace zq {
namespace {

using namespace std::string_view_literals;

TEST(DriveRootsOf, TakesTheDriveLetterRootsOfTheSystemsAnswer) {
  const struct {
    std::wstring_view answer;
    std::vector<std::string> roots;
  } cases[] = {
      {L"C:\\\0D:\\\0Z:\\\0\0"sv, {"C:\\", "D:\\", "Z:\\"}},
      {L"\0"sv, {}},
      {L""sv, {}},
      // lower case letters, as some systems answer, are shown in upper case
      {L"c:\\\0e:\\\0\0"sv, {"C:\\", "E:\\"}},
      // what is not a drive's root is left out, the rest kept
      {L"\\\\?\\Volume{1}\\\0C:\\\0C:\0CD:\\\01:\\\0\0"sv, {"C:\\"}},
      // an answer cut short by its buffer ends where it stops
      {L"C:\\\0D:\\"sv, {"C:\\", "D:\\"}},
      // the list ends at the first empty root
      {L"C:\\\0\0D:\\\0\0"sv, {"C:\\"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DriveRootsOf(c.answer), c.roots) << c.roots.size();
  }
}

TEST(DriveKindName, EveryKindHasTheNameOfItsKind) {
  const struct {
    DriveKind kind;
    std::string_view name;
  } cases[] = {
      {DriveKind::Fixed, "Local Disk"},      {DriveKind::Removable, "Removable Disk"},
      {DriveKind::Network, "Network Drive"}, {DriveKind::Optical, "CD Drive"},
      {DriveKind::RamDisk, "RAM Disk"},      {DriveKind::Unknown, "Drive"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DriveKindName(c.kind), c.name);
  }
}

// The system's own drives: C: (the system's) is listed and answers with its
// sizes; a letter no drive has is not listed and answers that it is absent.
TEST(ListDrives, ListsTheSystemDriveInLetterOrderAndAsksEachAlone) {
  const std::vector<ListedDrive> drives = ListDrives();
  ASSERT_FALSE(drives.empty());
  bool system = false;
  for (std::size_t i = 0; i < drives.size(); ++i) {
    EXPECT_NE(drives[i].kind, DriveKind::Absent) << drives[i].root;
    if (i > 0) {
      EXPECT_LT(drives[i - 1].root, drives[i].root);
    }
    system = system || drives[i].root == "C:\\";
  }
  EXPECT_TRUE(system);

  for (const char* root : {"C:\\", "C:/"}) {
    const DriveAnswer c = AskDrive(root);
    EXPECT_EQ(c.kind, DriveKind::Fixed) << root;
    EXPECT_TRUE(c.ready) << root;
    EXPECT_GT(c.totalBytes, 0u) << root;
    EXPECT_LE(c.freeBytes, c.totalBytes) << root;
  }

  std::string unused;
  for (char letter = 'Y'; letter > 'C' && unused.empty(); --letter) {
    bool taken = false;
    for (const auto& drive : drives) {
      taken = taken || drive.root[0] == letter;
    }
    if (!taken) {
      unused = {letter, ':', '\\'};
    }
  }
  ASSERT_FALSE(unused.empty());
  const DriveAnswer absent = AskDrive(unused);
  EXPECT_EQ(absent.kind, DriveKind::Absent);
  EXPECT_FALSE(absent.ready);
  EXPECT_EQ(absent.totalBytes, 0u);
}

}  // namespace
}  // namespace zq
