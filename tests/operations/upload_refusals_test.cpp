// What an upload refuses before anything is written: card paths the link
// could not name again once written.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console_fixture.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using test::ConsoleFixture;

constexpr std::uint8_t kSendFile = 0xD0;
constexpr std::uint8_t kCreateFolder = 0xA0;
constexpr const char* kTooLongPath = "too long path\nmaximum 254 characters allowed for path";

class UploadRefusals : public ConsoleFixture {
 protected:
  // A folder 27 levels deep, "zq:\D0000001\...\D0000027": 246 bytes, the
  // deepest whose full path the link still carries with a backslash.
  std::string MakeDeepFolder() {
    deepHost = console.CardDir();
    std::string path = "zq:";
    for (int level = 1; level <= 27; ++level) {
      char name[16];
      std::snprintf(name, sizeof name, "D%07d", level);
      deepHost /= name;
      path += std::string("\\") + name;
    }
    fs::create_directories(deepHost);
    return path;
  }

  fs::path deepHost;
};

TEST_F(UploadRefusals, CardPathsTheLinkCouldNotNameAgainAreRefusedBeforeAnythingIsWritten) {
  const std::string deep = MakeDeepFolder();
  WriteFile(pc / "LONGNAME.TXT", 3);
  WriteFile(pc / "A.TXT", 3);
  WriteFile(pc / "SUB" / "A.TXT", 3);
  WriteFile(pc / "SUBFOLDR" / "B.TXT", 3);
  const struct {
    std::string item;
    std::string message;  // empty: copied
  } cases[] = {
      // 246 + 1 + 12 bytes: the console takes the name and the folder in
      // separate packets, but the file could never be read or removed.
      {(pc / "LONGNAME.TXT").string(),
       std::string(kTooLongPath) + "\nfile name : " + deep + "\\LONGNAME.TXT"},
      // A folder that fits, holding a file that does not.
      {AsFolder(pc / "SUB"), std::string(kTooLongPath) + "\nfile name : " + deep + "\\SUB\\A.TXT"},
      // A folder of 255 bytes: listing or removing it would send 256.
      {AsFolder(pc / "SUBFOLDR"),
       std::string(kTooLongPath) + "\nfolder name : " + deep + "\\SUBFOLDR"},
      {(pc / "A.TXT").string(), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    ui.ClearLog();
    const bool copied = ops.UploadItems({c.item}, deep + "\\", true);
    EXPECT_EQ(copied, c.message.empty());
    EXPECT_EQ(ui.Messages(), c.message.empty() ? Lines{} : Lines{c.message});
    EXPECT_FALSE(ui.Progress().visible);
  }
  // Only the file that fits reached the card, and it can be read back.
  std::vector<std::string> written;
  for (const auto& entry : fs::recursive_directory_iterator(deepHost)) {
    written.push_back(fs::relative(entry.path(), deepHost).string());
  }
  EXPECT_EQ(written, std::vector<std::string>{"A.TXT"});
  std::vector<std::uint8_t> back;
  EXPECT_TRUE(ops.DownloadToMemory(deep + "\\A.TXT", "A.TXT", true, back));
  EXPECT_EQ(back.size(), 3u);
}

TEST_F(UploadRefusals, ACreateOrASendTheLinkCouldNotNameAgainSendsNothing) {
  const std::string deep = MakeDeepFolder();
  WriteFile(pc / "LONGNAME.TXT", 3);
  const std::vector<std::uint8_t> bytes(3, 'b');
  const struct {
    const char* what;
    std::function<bool()> call;
    std::string message;
    std::uint8_t command;
  } cases[] = {
      // A 28th level: 255 bytes.
      {"create folder", [&] { return ops.CreateRemoteFolder(deep + "\\D0000028", true); },
       std::string(kTooLongPath) + "\nfolder name : " + deep + "\\D0000028", kCreateFolder},
      {"upload file", [&] { return ops.UploadFile((pc / "LONGNAME.TXT").string(), deep, true); },
       std::string(kTooLongPath) + "\nfile name : " + deep + "\\LONGNAME.TXT", kSendFile},
      {"upload buffer", [&] { return ops.UploadBuffer(bytes, deep, "LONGNAME.MP3", true); },
       std::string(kTooLongPath) + "\nfile name : " + deep + "\\LONGNAME.MP3", kSendFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ui.ClearLog();
    EXPECT_FALSE(c.call());
    EXPECT_EQ(ui.Messages(), Lines{c.message});
    EXPECT_FALSE(SawCommand(c.command));
    EXPECT_TRUE(ui.LogOf("add-folder-node").empty());
    EXPECT_FALSE(ui.Progress().visible);
  }
  // The deepest folder that fits is still made.
  ui.ClearLog();
  EXPECT_TRUE(ops.CreateRemoteFolder(deep.substr(0, deep.size() - 9) + "\\NEW", true));
  EXPECT_TRUE(ui.Messages().empty());
}

}  // namespace
}  // namespace zq
