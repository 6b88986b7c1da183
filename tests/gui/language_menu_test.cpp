// The Configuration menu's choice of language: kept in the settings for the
// next start, said so, and shown checked when the window starts again.
#include <gtest/gtest.h>

#include <QMenu>

#include "window_fixture.h"

namespace zq::test {
namespace {

class LanguageMenu : public WindowFixture {
 protected:
  QList<QAction*> Entries() {
    auto* menu = frame->findChild<QMenu*>("languageMenu");
    return menu == nullptr ? QList<QAction*>() : menu->actions();
  }
};

TEST_F(LanguageMenu, AChoiceIsKeptForTheNextStartAndSaidSo) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(Entries().size(), 3);
  EXPECT_TRUE(Entries()[0]->isChecked());  // nothing chosen yet: the system's
  const struct {
    int entry;
    const char* stored;
  } cases[] = {{2, "ko"}, {1, "en"}, {0, ""}};
  for (const auto& c : cases) {
    ui.ClearLog();
    Entries()[c.entry]->trigger();
    EXPECT_EQ(settings.GetString("Settings", "Language", "?"), c.stored) << c.entry;
    EXPECT_EQ(Boxes().size(), 1u) << c.entry;
    EXPECT_TRUE(Entries()[c.entry]->isChecked()) << c.entry;
  }
}

TEST_F(LanguageMenu, TheStoredChoiceIsCheckedAtStart) {
  settings.SetString("Settings", "Language", "ko");
  ASSERT_TRUE(Start());
  ASSERT_EQ(Entries().size(), 3);
  EXPECT_FALSE(Entries()[0]->isChecked());
  EXPECT_TRUE(Entries()[2]->isChecked());
}

}  // namespace
}  // namespace zq::test
