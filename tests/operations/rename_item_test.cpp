// Renaming a card file through fetch, send and remove; a PC item in place.
#include <gtest/gtest.h>

#include <filesystem>

#include "console_fixture.h"
#include "operations/rename_item.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using test::ConsoleFixture;

// Returns the names in sorted order, since directory iteration order is unspecified, which lets
// the tests compare against fixed lists.
class Rename : public ConsoleFixture {
 protected:
  std::vector<std::string> CardNames(const char* folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Card(folder))) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The 20000 bytes arrive whole under the new name and the old name is gone. One navigate follows,
// the window is hidden and the wait depth is back to 0.
TEST_F(Rename, CardFileMovesToItsNewNameWhole) {
  WriteFile(Card("GAME/OLD.SAV"), 20000, 's');
  EXPECT_TRUE(RenameCardFile(ops, "zq:\\GAME\\OLD.SAV", "NEW.SAV"));
  EXPECT_EQ(CardNames("GAME"), (Lines{"NEW.SAV"}));
  EXPECT_EQ(ReadFile(Card("GAME/NEW.SAV")), std::string(20000, 's'));
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_FALSE(ui.Progress().visible);
  EXPECT_EQ(ui.WaitDepth(), 0);
  EXPECT_EQ(ui.LogOf("navigate").size(), 1u);
}

// Every rule of a copy, and the names already taken, before anything is written.
TEST_F(Rename, RefusedNamesLeaveTheCardAsItWas) {
  // Each case is refused with exactly one message, and the card keeps its three names and
  // OTHER.SAV its content. Existing names match without regard to case: "other.sav" hits
  // OTHER.SAV, and a folder name blocks a file name too. The message shows the name as typed,
  // inside the card path.
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"TOOLONGNAME.SAV",
       "too long file name\nmaximum 8 characters allowed for file name\n"
       "file name : TOOLONGNAME.SAV"},
      {"A B.SAV", "no space is allowed in file name\nfile name : A B.SAV"},
      {"A.SAVE",
       "invalid extension. only 3 characters are allowed for extension\n"
       "file name : A.SAVE"},
      {"A*B.SAV", "invalid character in file name\nfile name : A*B.SAV"},
      {"..\\X.SAV", "invalid character in file name\nfile name : ..\\X.SAV"},
      {"other.sav", "same name already exists\nfile name : zq:\\GAME\\other.sav"},
      {"SUB.DIR", "same name already exists\nfile name : zq:\\GAME\\SUB.DIR"},
  };
  WriteFile(Card("GAME/OLD.SAV"), 100, 'o');
  WriteFile(Card("GAME/OTHER.SAV"), 5, 't');
  fs::create_directories(Card("GAME/SUB.DIR"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.ClearLog();
    EXPECT_FALSE(RenameCardFile(ops, "zq:\\GAME\\OLD.SAV", c.name));
    EXPECT_EQ(ui.Messages(), (Lines{c.message}));
    EXPECT_EQ(CardNames("GAME"), (Lines{"OLD.SAV", "OTHER.SAV", "SUB.DIR"}));
    EXPECT_EQ(ReadFile(Card("GAME/OTHER.SAV")), "ttttt");
  }
  // The same card name in another case is no rename at all.
  ui.ClearLog();
  // Renaming to the same name in another case returns true without logging anything and leaves the
  // file as it was.
  EXPECT_TRUE(RenameCardFile(ops, "zq:\\GAME\\OLD.SAV", "old.sav"));
  EXPECT_TRUE(ui.Log().empty());
  EXPECT_EQ(ReadFile(Card("GAME/OLD.SAV")), std::string(100, 'o'));
}

// A stop while fetching or while sending: the old file stays whole, the
// new name holds nothing.
TEST_F(Rename, AStopKeepsTheOldFile) {
  // A stop after 10 packets and one after 100 are both tried. The card folder is rebuilt each
  // round, so each starts from the same single file, and the cancel message is the only message
  // shown.
  for (const int packets : {10, 100}) {
    SCOPED_TRACE(packets);
    fs::remove_all(Card("GAME"));
    WriteFile(Card("GAME/OLD.SAV"), 20000, 's');
    ui.ClearLog();
    ui.ScriptStopAfterPackets(packets);
    EXPECT_FALSE(RenameCardFile(ops, "zq:\\GAME\\OLD.SAV", "NEW.SAV"));
    EXPECT_EQ(ui.Messages(), (Lines{"process canceled"}));
    EXPECT_EQ(CardNames("GAME"), (Lines{"OLD.SAV"}));
    EXPECT_EQ(ReadFile(Card("GAME/OLD.SAV")), std::string(20000, 's'));
    EXPECT_FALSE(ui.Progress().visible);
  }
}

// The message drops the trailing separator from the folder path.
TEST_F(Rename, CardFolderSaysItCannot) {
  RefuseCardFolderRename(ui, "zq:\\GAME\\SAVES\\");
  EXPECT_EQ(ui.Messages(), (Lines{"folders in SMC cannot be renamed: ZQ61 has no command for it\n"
                                  "folder name : zq:\\GAME\\SAVES"}));
}

// A rename that changes only case works, and a folder given with a trailing slash takes a Korean
// name. Renaming onto an existing name, an empty name, ".." or a name with a slash each fails with
// one message and leaves both files as they were.
TEST_F(Rename, PcItemsRenamedInPlaceNeverOverAnother) {
  WriteFile(pc / "a.txt", 3, 'a');
  WriteFile(pc / "b.txt", 3, 'b');
  fs::create_directories(pc / "dir");
  const std::string folder = AsFolder(pc.Path());
  EXPECT_TRUE(RenamePcItem(ui, folder + "a.txt", "A.txt"));
  EXPECT_TRUE(RenamePcItem(ui, folder + "dir/", "사진"));
  EXPECT_TRUE(fs::is_directory(pc / fs::path(u8"사진")));
  for (const char* name : {"b.txt", "", "..", "x/y"}) {
    SCOPED_TRACE(name);
    ui.ClearLog();
    EXPECT_FALSE(RenamePcItem(ui, folder + "A.txt", name));
    EXPECT_EQ(ui.Messages().size(), 1u);
  }
  EXPECT_EQ(ReadFile(pc / "A.txt"), "aaa");
  EXPECT_EQ(ReadFile(pc / "b.txt"), "bbb");
}

}  // namespace
}  // namespace zq
