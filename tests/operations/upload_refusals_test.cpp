// A card path the link could not name again once written (reading or
// removing a file sends its whole path, listing or removing a folder its path
// and a backslash, in one 254-byte string packet) is refused before anything
// is written: in the checks of a paste, and before a create or a send.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "console_fixture.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

class UploadRefusals : public test::ConsoleFixture {};

TEST_F(UploadRefusals, CardPathsTheLinkCouldNotNameAgainAreNeverWritten) {
  // 27 levels, "zq:\D0000001\...\D0000027": 246 bytes.
  fs::path host = console.CardDir();
  std::string deep = "zq:";
  for (int level = 1; level <= 27; ++level) {
    const std::string name = std::string(level < 10 ? "D000000" : "D00000") + std::to_string(level);
    host /= name;
    deep += "\\" + name;
  }
  fs::create_directories(host);
  WriteFile(pc / "LONGNAME.TXT", 3);
  WriteFile(pc / "A.TXT", 3);
  WriteFile(pc / "SUB" / "A.TXT", 3);
  WriteFile(pc / "SUBFOLDR" / "B.TXT", 3);
  const std::vector<std::uint8_t> bytes(3, 'b');
  const std::string file = "too long path\nmaximum 254 characters allowed for path\nfile name : ";
  const std::string folder =
      "too long path\nmaximum 254 characters allowed for path\nfolder name : ";
  const struct {
    std::function<bool()> call;
    std::string message;  // empty: written
  } cases[] = {
      // 259 bytes: the console takes folder and name in separate packets.
      {[&] { return ops.UploadItems({(pc / "LONGNAME.TXT").generic_string()}, deep + "\\", true); },
       file + deep + "\\LONGNAME.TXT"},
      // A folder that fits (250 bytes), holding a file that does not.
      {[&] { return ops.UploadItems({AsFolder(pc / "SUB")}, deep + "\\", true); },
       file + deep + "\\SUB\\A.TXT"},
      // 255 bytes: its listing would send 256.
      {[&] { return ops.UploadItems({AsFolder(pc / "SUBFOLDR")}, deep + "\\", true); },
       folder + deep + "\\SUBFOLDR"},
      {[&] { return ops.CreateRemoteFolder(deep + "\\D0000028", true); },
       folder + deep + "\\D0000028"},
      {[&] { return ops.UploadFile((pc / "LONGNAME.TXT").generic_string(), deep, true); },
       file + deep + "\\LONGNAME.TXT"},
      {[&] { return ops.UploadBuffer(bytes, deep, "LONGNAME.MP3", true); },
       file + deep + "\\LONGNAME.MP3"},
      {[&] { return ops.UploadItems({(pc / "A.TXT").generic_string()}, deep + "\\", true); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ui.ClearLog();
    EXPECT_EQ(c.call(), c.message.empty());
    EXPECT_EQ(ui.Messages(), c.message.empty() ? Lines{} : Lines{c.message});
    EXPECT_TRUE(ui.LogOf("add-folder-node").empty());
    EXPECT_FALSE(ui.Progress().visible);
  }
  // Only the file that fits reached the card; no folder was made.
  EXPECT_FALSE(SawCommand(0xA0));
  std::vector<std::string> written;
  for (const auto& entry : fs::recursive_directory_iterator(host)) {
    written.push_back(fs::relative(entry.path(), host).generic_string());
  }
  EXPECT_EQ(written, std::vector<std::string>{"A.TXT"});
}

}  // namespace
}  // namespace zq
