// A control byte in a name the card lists is shown as its picture in the list
// and the tree, never raw; paths are still built from the card's own bytes.
#include "window_fixture.h"

namespace zq::test {
namespace {

class ShownNamesTest : public WindowFixture {};

TEST_F(ShownNamesTest, AControlByteInAListedNameShowsAsItsPicture) {
  WriteFile(console.CardDir() / "DOCS" / "Z\x7f.BIN", 3);
  std::filesystem::create_directories(console.CardDir() / "DOCS" / "D\x7f");
  ASSERT_TRUE(Start());
  List().NavigateTo("zq:\\DOCS\\");
  EXPECT_TRUE(Contains(Names(), "Z\u2421.BIN"));
  EXPECT_TRUE(Contains(Names(), "D\u2421"));
  for (const std::string& name : Names()) {
    EXPECT_EQ(name.find('\x7f'), std::string::npos) << name;
  }
  QTreeWidgetItem* docs = NodeInSight("zq:\\DOCS\\");
  ASSERT_NE(docs, nullptr);
  docs->setExpanded(true);
  EXPECT_TRUE(Contains(ChildTexts(docs), "D\u2421"));

  // The folder opens at its own path.
  List().NavigateTo("zq:\\DOCS\\D\x7f\\");
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_EQ(List().CurrentPath(), "zq:\\DOCS\\D\x7f\\");
}

}  // namespace
}  // namespace zq::test
