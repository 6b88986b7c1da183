// One window per person: a later start hands its file over; the frame opens
// handed files once connected.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <functional>

#include "app/instance/single_instance.h"
#include "window_fixture.h"

namespace zq::test {
namespace {

TEST(SingleInstanceTest, ALaterStartHandsItsFileOver) {
  TempDir folder("zq-instance");
  const QString name = QString::fromStdString((folder / "window").generic_string());
  SingleInstance later(name);
  EXPECT_FALSE(later.HandOver("/music/a.fpk", 300));  // nobody listens yet

  // A socket file left by a run that died does not stop the first start.
  QFile leftover(name);
  ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
  leftover.close();
  SingleInstance first(name);
  ASSERT_TRUE(first.Listen());
  QStringList handed;
  QObject::connect(&first, &SingleInstance::fileHandedOver,
                   [&handed](const QString& path) { handed.push_back(path); });

  for (const QString& path : {QString("/music/a.fpk"), QString(), QString("/p/한글 패치.zqt")}) {
    EXPECT_TRUE(later.HandOver(path));
  }
  QElapsedTimer timer;
  timer.start();
  while (handed.size() < 3 && timer.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  EXPECT_EQ(handed, (QStringList{"/music/a.fpk", "", "/p/한글 패치.zqt"}));
}

TEST(SingleInstanceTest, TheFileNamedOnTheCommandLine) {
  const QString here = QDir::currentPath();
  const struct {
    QStringList arguments;
    QString file;
  } cases[] = {
      {{"zq61"}, ""},
      {{"zq61", "race.fpk"}, here + "/race.fpk"},
      {{"zq61", "-style", "/p/fix.zqt"}, "/p/fix.zqt"},
      {{"zq61", "--", "-odd.zpk"}, here + "/-odd.zpk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    EXPECT_EQ(FileToOpen(c.arguments), c.file);
  }
}

// A file waits for the connection, then opens from the event loop; files
// handed over later open one after the other.
class PendingFileTest : public WindowFixture {};

TEST_F(PendingFileTest, FilesOpenOnceConnected) {
  settings.SetInt("zq Mode", "flag", 1);
  frame = std::make_unique<CMainFrame>(ui, operations, settings);
  ui.frame = frame.get();
  std::vector<std::string> opened;
  frame->Commands().onOpenFile = [&opened](const std::string& path) { opened.push_back(path); };

  frame->OpenWhenConnected("/p/race.fpk");
  QApplication::processEvents();
  EXPECT_TRUE(opened.empty());  // not connected yet

  ASSERT_TRUE(frame->InitialUpdate("/prog/"));
  EXPECT_TRUE(opened.empty());  // not inside the connect path
  QApplication::processEvents();
  EXPECT_EQ(opened, std::vector<std::string>{"/p/race.fpk"});

  frame->OpenWhenConnected("/p/a.zqt");
  frame->OpenWhenConnected("/p/b.zpk");
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(opened, (std::vector<std::string>{"/p/race.fpk", "/p/a.zqt", "/p/b.zpk"}));
  EXPECT_TRUE(frame->PendingFiles().empty());
}

// A file handed over while a copy runs (whose progress lets the event loop
// run) or while a new folder is being named waits until that has ended:
// nothing is sent inside the transfer, no folder is made behind the
// person's back. Then it opens.
TEST_F(PendingFileTest, AFileHandedOverWhileSomethingRunsWaitsUntilItHasEnded) {
  WriteFile(pc / "BIG.BIN", 20000);
  ASSERT_TRUE(Start());
  std::vector<std::string> opened;
  bool running = false;
  std::vector<bool> openedWhileRunning;
  frame->Commands().onOpenFile = [&](const std::string& path) {
    opened.push_back(path);
    openedWhileRunning.push_back(running);
  };
  const struct {
    const char* what;
    std::function<void(const std::string& file)> run;
  } cases[] = {
      {"copy to the card",
       [&](const std::string& file) {
         List().NavigateTo(PcFolder());
         Select({"BIG.BIN"});
         List().OnCopy();
         List().NavigateTo("zq:\\MP3\\");
         // Handed over at the first packet; a while of the event loop then,
         // as the window's progress updates give it at every packet.
         ui.duringTransfer = [&, file, handed = false]() mutable {
           if (!handed) {
             handed = true;
             frame->OpenWhenConnected(file);
             Pump(600);
           }
           QApplication::processEvents();
         };
         running = true;
         List().OnPaste();
         running = false;
         ui.duringTransfer = nullptr;
         EXPECT_EQ(std::filesystem::file_size(console.CardDir() / "MP3" / "BIG.BIN"), 20000U);
       }},
      {"new-folder edit",
       [&](const std::string& file) {
         List().NavigateTo(PcFolder());
         QLineEdit* editor = OpenNewFolderEditor("typed");
         ASSERT_NE(editor, nullptr);
         running = true;
         frame->OpenWhenConnected(file);
         Pump(600);
         PressKey(editor, Qt::Key_Escape);
         running = false;
         EXPECT_FALSE(std::filesystem::exists(pc / "typed"));
         EXPECT_FALSE(std::filesystem::exists(pc / "NewDir"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    opened.clear();
    openedWhileRunning.clear();
    const std::string file = std::string("/p/") + c.what + ".fpk";
    c.run(file);
    EXPECT_TRUE(Pump(2000, [&] { return !opened.empty(); }));
    EXPECT_EQ(opened, std::vector<std::string>{file});
    EXPECT_EQ(openedWhileRunning, std::vector<bool>{false});
    EXPECT_TRUE(ui.Messages().empty()) << ui.Messages().front();
    ui.ClearLog();
  }
}

}  // namespace
}  // namespace zq::test
