// The window kept between runs: place, style and the last folder of each
// side, restored on a screen that exists; headings whole in a narrow list.
#include <QGuiApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include "app/logo_button.h"
#include "app/progress_window.h"
#include "app/qt_user_interface.h"
#include "app/window_memory.h"
#include "window_fixture.h"

namespace zq::test {
namespace {

class WindowMemory : public WindowFixture {
 protected:
  // A second run: a new frame over the same settings, placed from them.
  bool Restart() {
    frame->close();
    frame.reset();
    ui.frame = nullptr;
    Start();
    return RestoreWindowPlace(*frame, operations, settings);
  }
};

TEST_F(WindowMemory, ComesBackWhereItWasInItsStyleAtItsFolders) {
  ASSERT_TRUE(Start());
  RestoreWindowPlace(*frame, operations, settings);  // nothing kept: as built
  EXPECT_EQ(List().CurrentPath(), "");
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect place(screen.x() + 20, screen.y() + 30, 500, 400);
  frame->setGeometry(place);
  List().NavigateTo("zq:\\GAME\\RACE\\");
  List().NavigateTo(PcFolder() + "docs/");
  frame->SetStyleAndCheck(CZQ61View::kList);
  EXPECT_FALSE(Restart());
  EXPECT_EQ(frame->geometry(), place);
  EXPECT_EQ(List().GetListStyle(), CZQ61View::kList);
  EXPECT_EQ(List().CurrentPath(), PcFolder() + "docs/");
  EXPECT_TRUE(Contains(Names(), "note.txt"));
  // The card's side kept its own last folder meanwhile.
  EXPECT_EQ(settings.GetString("Window", "SMCFolder"), "zq:\\GAME\\RACE\\");

  // The card shown last: its folder again, or its root once that is gone.
  List().NavigateTo("zq:\\GAME\\RACE\\");
  Restart();
  EXPECT_EQ(List().CurrentPath(), "zq:\\GAME\\RACE\\");
  std::filesystem::remove_all(console.CardDir() / "GAME" / "RACE");
  Restart();
  EXPECT_EQ(List().CurrentPath(), "zq:\\");
  EXPECT_TRUE(ui.Messages().empty());

  // A place on a screen since unplugged: the size only.
  settings.SetInt("Window", "left", screen.right() + 2000);
  Restart();
  EXPECT_NE(frame->geometry().x(), screen.right() + 2000);
  EXPECT_EQ(frame->size(), place.size());
}

TEST_F(WindowMemory, ANarrowListShowsEveryHeadingWhole) {
  // A window no wider than a large scale factor leaves it.
  frame = std::make_unique<CMainFrame>(ui, operations, settings);
  ui.frame = frame.get();
  frame->Tree()->SetDrives({{"Test", PcFolder()}});
  frame->resize(360, 400);
  frame->show();
  ASSERT_TRUE(frame->InitialUpdate("/prog/"));
  List().NavigateTo(PcFolder());
  Pump(200);
  QHeaderView* header = List().DetailsView()->header();
  for (int column = 0; column < 4; ++column) {
    SCOPED_TRACE(column);
    EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column));
  }
}

// Where the whole logo does not fit beside the toolbar's buttons it takes
// the room there is, rather than going.
TEST_F(WindowMemory, TheLogoShrinksBesideTheButtons) {
  ASSERT_TRUE(Start());
  QWidget* last = frame->ToolBar()->widgetForAction(frame->Action(CMainFrame::kToolNew));
  ASSERT_NE(last, nullptr);
  const int buttonsEnd = last->mapTo(frame.get(), QPoint(last->width(), 0)).x();
  frame->resize(buttonsEnd + CLogoButton::kWidth / 2 + 10, 500);
  Pump(50);
  frame->Logo()->Reposition();
  EXPECT_TRUE(frame->Logo()->isVisible());
  EXPECT_LT(frame->Logo()->width(), CLogoButton::kWidth);
  EXPECT_GE(frame->Logo()->x(), buttonsEnd);
  frame->resize(900, 600);
  Pump(50);
  frame->Logo()->Reposition();
  EXPECT_EQ(frame->Logo()->size(), QSize(CLogoButton::kWidth, CLogoButton::kHeight));
}

// The connect prompt comes before the window is shown: in the middle of the
// screen, not over the place the window has not taken yet.
TEST(FirstMessage, StandsInTheMiddleOfTheScreen) {
  ProgressWindow progress;
  QtUserInterface ui(progress);
  QMainWindow window;
  window.setGeometry(0, 0, 900, 600);
  ui.SetWindow(&window);
  QPoint centre;
  QTimer::singleShot(50, [&centre] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      centre = box->geometry().center();
      box->done(QMessageBox::Ok);
    }
  });
  ui.ShowMessage("connect ZQ61 to PC and press 'OK' button");
  const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
  EXPECT_LE((centre - middle).manhattanLength(), 4) << centre.x() << "," << centre.y();
}

}  // namespace
}  // namespace zq::test
