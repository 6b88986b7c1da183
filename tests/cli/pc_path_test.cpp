// PC paths typed on the command line: UTF-8 in, absolute '/'-separated
// UTF-8 out, a folder ending in '/' and a root left whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/pc_path.h"
#include "platform/utf8_path.h"
#include "support/temp_dir.h"

namespace zq::test {
namespace {

TEST(PcPathTest, ItemsAndFoldersInUtf8) {
  TempDir root("zq-pc-path");
  const std::string korean = "\xED\x95\x9C\xEA\xB8\x80";  // 한글
  const auto folder = root / PathFromUtf8(korean);
  std::filesystem::create_directories(folder / "sub");
  std::ofstream(folder / PathFromUtf8(korean + ".txt")) << "x";
  const std::string base = cli::PcPathText(root.Path());

  struct Case {
    std::string argument;
    std::optional<std::string> item;
  } cases[] = {
      {Utf8OfPath(folder), base + "/" + korean + "/"},
      {Utf8OfPath(folder) + "/", base + "/" + korean + "/"},
      {Utf8OfPath(folder / "sub" / ".."), base + "/" + korean + "/"},
      {Utf8OfPath(folder / PathFromUtf8(korean + ".txt")),
       base + "/" + korean + "/" + korean + ".txt"},
      {Utf8OfPath(folder / "missing"), std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cli::ExistingPcItem(c.argument), c.item) << c.argument;
  }
  EXPECT_EQ(cli::ExistingPcFolder(Utf8OfPath(folder / PathFromUtf8(korean + ".txt"))),
            std::nullopt);
  EXPECT_EQ(base.find('\\'), std::string::npos) << base;
}

// "/" on Linux, "C:/" on Windows: a root keeps its separator, and is a folder.
TEST(PcPathTest, ARootStaysWhole) {
  const auto root = std::filesystem::temp_directory_path().root_path();
  const std::string text = cli::PcPathText(root);
  ASSERT_EQ(text.back(), '/') << text;
  EXPECT_EQ(cli::ExistingPcFolder(Utf8OfPath(root)), text);
  EXPECT_EQ(cli::ExistingPcFolder(text), text);
}

}  // namespace
}  // namespace zq::test
