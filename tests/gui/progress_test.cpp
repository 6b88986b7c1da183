#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>

#include "app/animation_widget.h"

#include "app/progress_window.h"
#include "app/qt_user_interface.h"
#include "emulator/console.h"
#include "link/wire_codes.h"
#include "operations/device_operations.h"
#include "support/emulated_console.h"
#include "support/temp_dir.h"

namespace zq::test {
namespace {

TEST(ProgressWindowTest, StartsHiddenWithItsInitialTexts) {
  ProgressWindow window;
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.isModal());
  EXPECT_EQ(window.Line().toStdString(), "Static");
  EXPECT_EQ(window.ByteCounter().toStdString(), "0 / 0 Bytes");
  EXPECT_EQ(window.AnimationKind(), -1);
  window.SetAnimation(7);
  EXPECT_EQ(window.AnimationKind(), -1);  // an unknown kind shows nothing
}

// The counter and the line fit their font: sized for the transfer's
// largest count from the start, never cut to a fixed width.
TEST(ProgressWindowTest, EveryTextFitsTheFontItIsDrawnWith) {
  ProgressWindow window;
  window.SetRange(20971520);
  const struct {
    const QLabel* label;
    QString text;
  } cases[] = {
      {window.CounterLabel(), "3232 / 20971520 Bytes"},
      {window.CounterLabel(), "20971520 / 20971520 Bytes"},
      {window.CounterLabel(), "4294967295 / 4294967295 Bytes"},
      {window.LineLabel(), "now copying file 'A VERY LONG FILE NAME OF A SONG FROM THE PC.MP3'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    if (c.label == window.CounterLabel()) {
      window.SetByteCounter(c.text);
    } else {
      window.SetLine(c.text);
    }
    const QFontMetrics metrics(c.label->font());
    EXPECT_GE(c.label->contentsRect().width(), metrics.horizontalAdvance(c.text));
    EXPECT_GE(c.label->height(), metrics.height());
    EXPECT_TRUE(window.rect().contains(c.label->geometry()));
  }
}

// Shown over a window it belongs to, the progress window stays above it.
TEST(ProgressWindowTest, BelongsToTheMainWindow) {
  QWidget main;
  main.show();
  ProgressWindow window;
  window.BelongTo(&main);
  window.show();
  QApplication::processEvents();
  EXPECT_TRUE(window.isWindow());
  EXPECT_EQ(window.parentWidget(), &main);
  ASSERT_NE(window.windowHandle(), nullptr);
  EXPECT_EQ(window.windowHandle()->transientParent(), main.windowHandle());
  window.hide();
}

// The progress window driven by the device operations against the console.
class ProgressTransferTest : public ::testing::Test {
 protected:
  ProgressTransferTest() { ui.SetUnattended(true); }
  EmulatedConsole console;
  std::unique_ptr<LinkSession> link = console.Connected();
  ProgressWindow window;
  QtUserInterface ui{window};
  DeviceOperations operations{*link, ui};
  TempDir pc{"zq-progress"};
};

TEST_F(ProgressTransferTest, ShowsAndRepaintsDuringATransferAndEndsFull) {
  const std::uint32_t size = 40000;  // many packets
  {
    std::ofstream out(pc / "BIG.DAT", std::ios::binary);
    out << std::string(size, 'z');
  }
  int visibleUpdates = 0;
  int paintsBefore = window.PaintCount();
  // Every progress update lets the window paint: count what was painted
  // while the transfer ran, through the window's own paint events.
  ASSERT_TRUE(operations.UploadFile((pc / "BIG.DAT").generic_string(), "zq:\\", false));
  visibleUpdates = window.PaintCount() - paintsBefore;
  EXPECT_TRUE(window.isVisible());
  EXPECT_GT(visibleUpdates, 10);
  EXPECT_EQ(window.windowTitle().toStdString(), "now copying...");
  EXPECT_EQ(window.Line().toStdString(), "now copying file 'BIG.DAT'");
  EXPECT_EQ(window.ByteCounter().toStdString(), "40000 / 40000 Bytes");
  EXPECT_EQ(window.BarMaximum(), 40000);
  EXPECT_EQ(window.BarValue(), 40000);
  EXPECT_EQ(window.AnimationKind(), 1);
  EXPECT_EQ(std::filesystem::file_size(console.CardDir() / "BIG.DAT"), size);
  ui.HideProgress();
  EXPECT_FALSE(window.isVisible());
}

TEST_F(ProgressTransferTest, AZeroByteTransferEndsWithAFullBarNotABusyOne) {
  std::ofstream(pc / "EMPTY.DAT", std::ios::binary).close();
  std::ofstream(pc / "FULL.DAT", std::ios::binary) << std::string(1000, 'k');

  ASSERT_TRUE(operations.UploadFile((pc / "EMPTY.DAT").generic_string(), "zq:\\", false));
  EXPECT_EQ(window.ByteCounter().toStdString(), "0 / 0 Bytes");
  // Qt shows a range of 0 to 0 as busy, running without end.
  EXPECT_GT(window.BarMaximum(), 0);
  EXPECT_EQ(window.BarValue(), window.BarMaximum());

  // The next file gets its own range again.
  ASSERT_TRUE(operations.UploadFile((pc / "FULL.DAT").generic_string(), "zq:\\", false));
  EXPECT_EQ(window.BarMaximum(), 1000);
  EXPECT_EQ(window.BarValue(), 1000);
  EXPECT_EQ(window.ByteCounter().toStdString(), "1000 / 1000 Bytes");
}

// Shown, the window keeps its size however long its texts grow: they are
// shortened in the middle, the whole text in the tool tip.
TEST(ProgressWindowTest, KeepsItsSizeWhileShownAndItsTextsChange) {
  ProgressWindow window;
  window.show();
  QApplication::processEvents();
  const QSize opened = window.size();
  const QString longLine = "now copying file '" + QString(200, 'W') + ".MP3'";
  window.SetLine(longLine);
  window.SetByteCounter("4294967295 / 4294967295 Bytes");
  window.SetJob("file 123456 of 654321", "4095.9 MB of 4096.0 MB", "1023.9 KB/s, 23:59:59 left");
  QApplication::processEvents();
  EXPECT_EQ(window.size(), opened);
  EXPECT_EQ(window.Line(), longLine);
  EXPECT_TRUE(window.rect().contains(window.LineLabel()->geometry()));
  EXPECT_EQ(window.LineLabel()->toolTip(), longLine);
  EXPECT_EQ(window.JobFile().toStdString(), "file 123456 of 654321");
  window.hide();
}

// The flying sheet is drawn whole in every frame: never cut at the top.
TEST(ProgressWindowTest, TheFlyingSheetStaysInsideTheAnimation) {
  for (const QSize size : {QSize(253, 73), QSize(253, 40), QSize(400, 120)}) {
    AnimationWidget widget;
    widget.resize(size);
    for (int frame = 0; frame < AnimationWidget::kFrames; ++frame) {
      EXPECT_TRUE(QRectF(widget.rect()).contains(widget.SheetRect(frame)))
          << size.width() << "x" << size.height() << " frame " << frame;
    }
  }
}

// The texts and the animation are on the screen before the operation's
// first command can keep the program busy.
TEST_F(ProgressTransferTest, AStepIsPaintedBeforeItsCommandGoesOut) {
  ui.SetProgressCaption("now formatting...");
  ui.SetProgressLine("now formatting");
  ui.SetAnimation(Animation::Format);
  ui.ShowProgress();
  EXPECT_EQ(window.PaintedLine().toStdString(), "now formatting");
  ui.HideProgress();
}

// Stop, Escape and the close box stop a transfer at its next packet: the
// card keeps nothing of the file, and the link serves the next command.
TEST_F(ProgressTransferTest, StopEscapeAndTheCloseBoxStopATransfer) {
  {
    std::ofstream out(pc / "BIG.DAT", std::ios::binary);
    out << std::string(3000000, 'z');
  }
  const std::pair<const char*, std::function<void()>> gestures[] = {
      {"Stop", [&] { const_cast<QPushButton*>(window.StopButton())->click(); }},
      {"Escape",
       [&] {
         QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QApplication::sendEvent(&window, &escape);
       }},
      {"close box", [&] { window.close(); }},
  };
  for (const auto& [name, gesture] : gestures) {
    SCOPED_TRACE(name);
    // The person's hand once the bar is seen moving.
    QTimer hand;
    hand.setInterval(0);
    QObject::connect(&hand, &QTimer::timeout, [&, gesture = gesture] {
      if (window.BarValue() > 0 && window.StopButton()->isEnabled()) {
        gesture();
        hand.stop();
      }
    });
    hand.start();
    EXPECT_FALSE(operations.UploadFile((pc / "BIG.DAT").generic_string(), "zq:\\", true));
    EXPECT_TRUE(operations.Stopped());
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(std::filesystem::exists(console.CardDir() / "BIG.DAT"));
    EXPECT_TRUE(operations.ShowDiskInfo());
  }
}

// A console that stops answering: within a second the progress window says
// that the program waits for it, with the Stop; the Stop ends the wait at
// once, a wait waited out still times out, and the link serves the next
// command either way.
TEST(ConsoleWaitTest, AWaitIsShownWithItsStopAndTheTimeOutStillComes) {
  EmulatedConsole console;
  auto link = console.Connected(std::chrono::milliseconds(50));  // a listing's 40 s: 2 s
  ProgressWindow window;
  QtUserInterface ui{window};
  link->SetWaitWatcher(&ui);
  for (const bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "stopped" : "waited out");
    console.Console().AddFault(emu::Fault::NoReply(wire::cmd::kListFull, 0));
    QElapsedTimer clock;
    qint64 shownAt = -1;
    qint64 stoppedAt = -1;
    QTimer hand;
    hand.setInterval(10);
    QObject::connect(&hand, &QTimer::timeout, [&] {
      if (shownAt < 0 && window.isVisible() && window.StopButton()->isEnabled() &&
          !window.WaitNotice().isEmpty()) {
        shownAt = clock.elapsed();
        if (stop) {
          const_cast<QPushButton*>(window.StopButton())->click();
          stoppedAt = clock.elapsed();
        }
      }
    });
    hand.start();
    clock.start();
    EntryList entries;
    const Status result = link->ListFolder(entries, "zq:\\", ListMode::Full);
    const qint64 ended = clock.elapsed();
    hand.stop();
    EXPECT_GE(shownAt, 0);
    EXPECT_LT(shownAt, 1000);
    if (stop) {
      EXPECT_EQ(result, status::kStopped);
      EXPECT_LT(ended - stoppedAt, 500);
    } else {
      EXPECT_EQ(result, status::kTimedOut);
      EXPECT_GE(ended, 2000);
    }
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(link->ListFolder(entries, "zq:\\", ListMode::Full), status::kOk);
  }
}

// At the console's real speed: the time from the Stop to the window being
// idle again (the stop itself at the next packet, then the removal of what
// the console may have kept, on a fresh session).
TEST(ProgressStopTime, FromStopToIdleAtTheConsolesSpeed) {
  ConsoleOptions options;
  options.speedKiBPerSecond = 64;
  EmulatedConsole console(options);
  auto link = console.Connected();
  ProgressWindow window;
  QtUserInterface ui{window};
  ui.SetUnattended(true);
  DeviceOperations operations{*link, ui};
  TempDir pc{"zq-stop-time"};
  std::ofstream(pc / "BIG.DAT", std::ios::binary) << std::string(1 << 20, 's');

  QElapsedTimer clock;
  QTimer hand;
  hand.setInterval(0);
  QObject::connect(&hand, &QTimer::timeout, [&] {
    if (window.BarValue() >= 64 * 1024) {  // a second into the copy
      const_cast<QPushButton*>(window.StopButton())->click();
      clock.start();
      hand.stop();
    }
  });
  hand.start();
  EXPECT_FALSE(operations.UploadFile((pc / "BIG.DAT").generic_string(), "zq:\\", true));
  const qint64 idle = clock.elapsed();
  EXPECT_FALSE(window.isVisible());
  std::cout << "stop to idle at 64 KiB/s: " << idle << " ms\n";
  EXPECT_LT(idle, 3000);
  EXPECT_TRUE(operations.ShowDiskInfo());
}

}  // namespace
}  // namespace zq::test
