/*
 * Checks EstimateCardBytes: a folder costs 16384 bytes plus everything beneath it, a file costs
 * only its size, and a missing path or a folder that loops back through a symbolic link gives a
 * false result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "operations/pc_folder.h"
#include "support/temp_dir.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

void WriteBytes(const fs::path& path, std::size_t size) {
  std::ofstream out(path, std::ios::binary);
  out << std::string(size, 'x');
}

TEST(SpaceEstimate, FolderCosts16384PlusItsContent) {
  test::TempDir dir;
  fs::create_directories(dir / "SAVES" / "OLD");
  WriteBytes(dir / "SAVES" / "A.SAV", 1000);
  WriteBytes(dir / "SAVES" / "B.SAV", 1000);
  WriteBytes(dir / "SAVES" / "OLD" / "C.SAV", 1000);
  EXPECT_EQ(EstimateCardBytes(dir / "SAVES" / "OLD"), 16384u + 1000u);
  // SAVES holds itself and OLD, so 2 × 16384, plus the three 1000-byte files below them: 32768 +
  // 3000.
  EXPECT_EQ(EstimateCardBytes(dir / "SAVES"), 2 * 16384u + 3000u);
  EXPECT_EQ(EstimateCardBytes(dir / "SAVES" / "A.SAV"), 1000u);
}

TEST(SpaceEstimate, UnreadableOrMissingItemsFail) {
  test::TempDir dir;
  EXPECT_FALSE(EstimateCardBytes(dir / "missing.txt"));
  // A folder linking back to itself would never end.
  fs::create_directory(dir / "LOOP");
  std::error_code linked;
  // The error_code form reports a failed link instead of throwing, so a file system without links
  // skips the test rather than failing it.
  fs::create_directory_symlink(dir / "LOOP", dir / "LOOP" / "AGAIN", linked);
  if (linked) {
    GTEST_SKIP() << "this file system makes no symbolic links";
  }
  EXPECT_FALSE(EstimateCardBytes(dir / "LOOP"));
}

}  // namespace
}  // namespace zq
