#include <gtest/gtest.h>

#include "app/rules/window_place.h"
#include "support/memory_settings.h"

namespace zq {
namespace {

TEST(WindowPlace, KeptAndReadBackAndNothingInventedOnAFirstRun) {
  test::MemorySettings settings;
  const WindowPlace first = ReadWindowPlace(settings);
  EXPECT_EQ(first.normal.width, 0);
  EXPECT_EQ(first.style, -1);
  EXPECT_TRUE(first.pcFolder.empty());
  WindowPlace place{{-1800, 40, 1000, 700},  true, 2, "/home/me/games/",
                    "zq:\\GAME\\\xC7\xD1\\", true};
  WriteWindowPlace(settings, place);
  const WindowPlace back = ReadWindowPlace(settings);
  EXPECT_EQ(back.normal.x, -1800);
  EXPECT_EQ(back.normal.height, 700);
  EXPECT_TRUE(back.maximised);
  EXPECT_EQ(back.style, 2);
  EXPECT_EQ(back.pcFolder, "/home/me/games/");
  EXPECT_EQ(back.cardFolder, place.cardFolder);  // CP949 bytes, kept as UTF-8 text
  EXPECT_EQ(settings.GetString("Window", "SMCFolder"), "zq:\\GAME\\\xED\x95\x9C\\");
  EXPECT_TRUE(back.cardShownLast);
  settings.SetInt("Window", "style", 7);  // edited by hand
  EXPECT_EQ(ReadWindowPlace(settings).style, -1);
}

TEST(WindowPlace, RestoredOnlyWhereItsTitleBarCanBeGrabbed) {
  const std::vector<PlaceRect> screens = {{0, 0, 1920, 1050}, {1920, 0, 1280, 1024}};
  const struct {
    PlaceRect rect;
    bool onScreen;
  } cases[] = {
      {{100, 100, 900, 600}, true},    {{2000, 50, 900, 600}, true},  // on the second screen
      {{-1800, 40, 1000, 700}, false},  // a screen on the left, since unplugged
      {{3150, 100, 900, 600}, false},   // 50 px on the right screen only
      {{-850, 100, 900, 600}, false},   // 50 px at the left edge
      {{100, 1045, 900, 600}, true},    // its title bar still in reach
      {{100, 1100, 900, 600}, false},   // below every screen
      {{100, 100, 0, 600}, false},      // nothing kept
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rect.x);
    EXPECT_EQ(PlaceOnScreens(c.rect, screens), c.onScreen);
  }
}

}  // namespace
}  // namespace zq
