// The main window's close box and Ctrl+Q while a copy runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>

#include "window_fixture.h"

namespace zq::test {
namespace {

class CloseDuringTransfer : public WindowFixture {
 protected:
  // Lets the window's own timers run for at most `ms`, or until `done`.
  template <typename Done>
  static void RunEvents(int ms, Done done) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms && !done()) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
  }
};

// Both ask whether to stop: No lets the copy end and the window stay; Yes
// stops the copy at its next packet ("process canceled" alone) and closes
// the window once it has ended. Nothing is queued to quit unasked.
TEST_F(CloseDuringTransfer, TheCloseBoxAndCtrlQAskWhetherToStop) {
  ASSERT_TRUE(Start());
  WriteFile(pc / "BIG.DAT", 300000);
  struct Case {
    const char* gesture;
    bool byKey;
    Answer answer;
  };
  const Case cases[] = {{"close box, No", false, Answer::No},
                        {"Ctrl+Q, No", true, Answer::No},
                        {"close box, Yes", false, Answer::Yes}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gesture);
    std::filesystem::remove(console.CardDir() / "GAME" / "BIG.DAT");
    bool closed = false;
    ui.onPacket = [&] {
      if (!closed) {
        closed = true;
        if (c.byKey) {
          frame->Action(CMainFrame::kClose)->trigger();
        } else {
          frame->close();
        }
      }
    };
    ui.ScriptAnswer(c.answer);
    ui.ClearLog();
    const bool copied = operations.UploadItems({(pc / "BIG.DAT").generic_string()}, "zq:\\GAME\\", true);
    ui.onPacket = nullptr;
    EXPECT_EQ(ui.LogOf("ask"),
              std::vector<std::string>{"ask: an operation is under way.\nstop it and quit?"});
    EXPECT_TRUE(frame->isVisible());  // never closed under the copy
    if (c.answer == Answer::No) {
      EXPECT_TRUE(copied);
      EXPECT_TRUE(ui.Messages().empty());
      EXPECT_EQ(std::filesystem::file_size(console.CardDir() / "GAME" / "BIG.DAT"), 300000u);
      RunEvents(300, [] { return false; });
      EXPECT_TRUE(frame->isVisible());
    } else {
      EXPECT_FALSE(copied);
      EXPECT_EQ(ui.Messages(), std::vector<std::string>{"process canceled"});
      EXPECT_FALSE(std::filesystem::exists(console.CardDir() / "GAME" / "BIG.DAT"));
      RunEvents(2000, [&] { return !frame->isVisible(); });
      EXPECT_FALSE(frame->isVisible());
    }
  }
}

}  // namespace
}  // namespace zq::test
