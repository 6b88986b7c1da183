/*
 * Tests the message boxes, question boxes and file dialogs that QtUserInterface opens, each built
 * over a ProgressWindow. Every box runs its own modal loop and blocks the call that opened it, so
 * each test arms a timer or a zero-delay single shot before making that call. The callback runs
 * inside the box's loop, finds the box through QApplication::activeModalWidget, records what it
 * shows, and closes it so the call returns. The test then compares the recorded values and the
 * call's result with what it expects.
 */
#include "app/qt_user_interface.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <optional>

#include "app/dialog_frame.h"
#include "app/progress_window.h"

namespace zq::test {
namespace {

// The application's cursor: the top override, or the arrow without one.
Qt::CursorShape AppCursor() {
  const QCursor* cursor = QApplication::overrideCursor();
  // Without an override, the widgets' own cursor shows, which this helper reports as the arrow;
  // with overrides stacked, only the top one counts.
  return cursor == nullptr ? Qt::ArrowCursor : cursor->shape();
}

// Answers the next message box with `button` once it is up, noting the
// cursor the person sees while it is.
void AnswerTheBox(QMessageBox::StandardButton button, Qt::CursorShape& seen) {
  // The timer has no parent and lives on the heap, so it outlives this helper and keeps firing
  // inside the box's modal loop; once it has answered, it stops and schedules its own deletion.
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, button, &seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Ticks that fire before the box is up find no modal widget and wait for the next one.
    if (box == nullptr) {
      return;
    }
    // The cursor is read while the box is still open, which is the moment the person sees it.
    seen = AppCursor();
    // done ends the box's exec with this standard button, and the blocked call under test returns.
    box->done(button);
    timer->stop();
    timer->deleteLater();
  });
  timer->start(5);
}

TEST(QtUserInterfaceTest, MessageBoxesShowTheArrowInsideAWaitCursor) {
  ProgressWindow progress;
  QtUserInterface ui(progress);
  // The wait cursor stands for a running operation; each box must show the arrow while it is up
  // and bring the wait cursor back afterwards.
  ui.BeginWaitCursor();
  ASSERT_EQ(AppCursor(), Qt::WaitCursor);

  struct Case {
    const char* what;
    QMessageBox::StandardButton button;
    std::function<void()> show;
  };
  const Case cases[] = {
      {"message", QMessageBox::Ok, [&] { ui.ShowMessage("timed out"); }},
      {"question", QMessageBox::Yes,
       [&] { EXPECT_EQ(ui.Ask("progress anyway?", Buttons::YesNo), Answer::Yes); }},
  };
  for (const Case& c : cases) {
    // BlankCursor marks "not seen": if no box ever opens, the arrow check fails instead of passing
    // by default.
    Qt::CursorShape seen = Qt::BlankCursor;
    AnswerTheBox(c.button, seen);
    c.show();
    EXPECT_EQ(seen, Qt::ArrowCursor) << c.what;
    EXPECT_EQ(AppCursor(), Qt::WaitCursor) << c.what << ": the wait cursor is back";
  }
  ui.EndWaitCursor();
  // The override stack is now empty, so the boxes below must not push a cursor of their own.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // Without an operation around it nothing is overridden.
  Qt::CursorShape seen = Qt::BlankCursor;
  AnswerTheBox(QMessageBox::Ok, seen);
  ui.ShowMessage("completed");
  EXPECT_EQ(seen, Qt::ArrowCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtUserInterfaceTest, TheHintStandsUnderTheExactMessage) {
  ProgressWindow progress;
  QtUserInterface ui(progress);
  // The hook turns a message into its hint, and an empty string means no hint; here only the USB
  // message gets one.
  ui.informativeText = [](const std::string& message) {
    return message == "failed to open USB port" ? std::string("plug it in") : std::string();
  };
  std::vector<std::pair<std::string, std::string>> shown;
  for (const char* message : {"failed to open USB port", "timed out"}) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, &shown] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shown.emplace_back(box->text().toStdString(), box->informativeText().toStdString());
        box->done(QMessageBox::Ok);
        timer->stop();
        timer->deleteLater();
      }
    });
    timer->start(5);
    ui.ShowMessage(message);
  }
  // Pairs are in loop order, and "timed out" gets an empty informative text.
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{
                       {"failed to open USB port", "plug it in"}, {"timed out", ""}}));
}

// What a box shows: its icon, default button and informative text.
struct BoxSeen {
  // These defaults also mark "not seen" if no box appears.
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  std::string detail;
};

void NoteAndPressEnter(BoxSeen& seen) {
  // A zero-delay single shot first fires from the next event-loop pass, which is already inside
  // the box's exec, so no polling is needed.
  QTimer::singleShot(0, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      return;
    }
    seen.icon = box->icon();
    seen.defaultButton = box->standardButton(box->defaultButton());
    seen.detail = box->informativeText().toStdString();
    // Finishing with the default button's value acts like Enter; a box with no default button
    // finishes with Ok.
    box->done(box->defaultButton() != nullptr ? box->standardButton(box->defaultButton())
                                              : QMessageBox::Ok);
  });
}

// A copy's "same folder already exists" keeps its OK, the button of Enter and
// Escape, and offers Merge beside it.
TEST(QtUserInterfaceTest, AFolderThatExistsOffersMerge) {
  ProgressWindow progress;
  QtUserInterface ui(progress);
  for (const bool merge : {false, true}) {
    QStringList buttons;
    // In the merge case the lambda clicks Merge while it walks the buttons; otherwise it clicks
    // the Escape button after the checks.
    QTimer::singleShot(0, [&buttons, merge] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      for (QAbstractButton* button : box->buttons()) {
        buttons << button->text();
        if (merge && button->text() == "Merge") {
          button->click();
        }
      }
      // Enter and Escape both land on OK, so neither key merges by accident.
      EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::Ok));
      EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Ok));
      if (!merge) {
        box->escapeButton()->click();
      }
    });
    EXPECT_EQ(ui.AskMergeFolder("same folder already exists\nfolder name : zq:\\GAME\\SAVES"),
              merge ? UserInterface::FolderAnswer::Merge : UserInterface::FolderAnswer::Ok);
    // Exactly two buttons: OK and Merge.
    EXPECT_EQ(buttons.size(), 2) << buttons.join(", ").toStdString();
  }
}

// Enter on a question that would erase data answers Cancel; every box has
// its standard icon.
TEST(QtUserInterfaceTest, DangerousQuestionsDefaultToCancelAndBoxesCarryTheirIcon) {
  ProgressWindow progress;
  QtUserInterface ui(progress);
  const struct {
    const char* what;
    std::function<void()> show;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton defaultButton;
    const char* detail;
  } cases[] = {
      {"remove",
       [&] {
         // Enter on a removal question must answer Cancel, and the item list must show as the
         // box's informative text.
         EXPECT_EQ(
             ui.AskBeforeDestroying("do you want to remove?", "2 items will be removed: A, B"),
             Answer::Cancel);
       },
       QMessageBox::Warning, QMessageBox::Cancel, "2 items will be removed: A, B"},
      {"question", [&] { ui.Ask("progress anyway?", Buttons::YesNo); }, QMessageBox::Question,
       QMessageBox::NoButton, ""},
      {"message", [&] { ui.ShowMessage("completed"); }, QMessageBox::Information,
       QMessageBox::NoButton, ""},
      {"stop", [&] { ui.ShowMessage("failed", MessageIcon::Stop); }, QMessageBox::Critical,
       QMessageBox::NoButton, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BoxSeen seen;
    NoteAndPressEnter(seen);
    c.show();
    EXPECT_EQ(seen.icon, c.icon);
    // NoButton in the table means this case does not check the default button.
    if (c.defaultButton != QMessageBox::NoButton) {
      EXPECT_EQ(seen.defaultButton, c.defaultButton);
    }
    EXPECT_EQ(seen.detail, c.detail);
  }
}

// A box with a short text is still as wide as a dialog's frame needs for its
// title beside the frame's buttons (a message box otherwise sizes itself to
// its text, and the window manager cuts the title: "Z... 1").
TEST(QtUserInterfaceTest, ABoxWithAShortTextIsWideEnoughForItsTitle) {
  ProgressWindow progress;
  QtUserInterface ui(progress);
  // A plain widget with the application title under the dialog frame gives the minimum width the
  // frame needs for that title beside its buttons.
  QWidget probe;
  probe.setWindowTitle(kAppTitle);
  UseDialogFrame(&probe);
  const int needed = probe.minimumWidth();
  const struct {
    const char* what;
    std::function<void()> show;
  } cases[] = {
      {"message", [&] { ui.ShowMessage("completed"); }},
      {"question", [&] { ui.Ask("ok?", Buttons::YesNo); }},
      {"removal", [&] { ui.AskBeforeDestroying("remove?", "A"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int width = 0;
    QTimer::singleShot(0, [&width] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        width = box->width();
        // Cancel only ends exec here; the width is what is checked.
        box->done(QMessageBox::Cancel);
      }
    });
    c.show();
    EXPECT_GE(width, needed);
  }
}

// Once a box asked in the middle of an operation is answered, the keyboard
// is back in the progress window: Escape stops what is left of it.
TEST(QtUserInterfaceTest, EscapeStopsAfterABoxIsAnswered) {
  QWidget main;
  main.show();
  ProgressWindow progress;
  // The progress window belongs to the main window, and the interface knows that window, so focus
  // has somewhere to return to after a box closes.
  progress.BelongTo(&main);
  QtUserInterface ui(progress);
  ui.SetWindow(&main);
  const struct {
    const char* what;
    std::function<void()> ask;
  } cases[] = {
      {"replace",
       [&] {
         ui.AskReplace(ReplaceQuestion{"A.TXT", "zq:\\", true, {}, {}});
       }},
      {"message", [&] { ui.ShowMessage("failed to read"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ui.ShowProgress();
    // Stoppable, so Escape in the progress window requests a stop.
    ui.SetStoppable(true);
    QTimer::singleShot(0, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        // Any answer will do; only where the keyboard focus goes afterwards matters.
        box->buttons().front()->click();
      }
    });
    c.ask();
    // Focus moves back only after the closed box's events are handled, so they are processed
    // before focusWidget is read.
    QApplication::processEvents();
    QWidget* keys = QApplication::focusWidget();
    ASSERT_NE(keys, nullptr);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape goes to whatever holds focus, not straight to the progress window, so the test fails
    // if focus landed anywhere else.
    QApplication::sendEvent(keys, &escape);
    EXPECT_TRUE(ui.StopRequested());
    ui.HideProgress();
  }
}

// A file dialog shows each filter text once, as written, whatever its own
// parentheses hold, and still filters by the real patterns.
TEST(QtUserInterfaceTest, FileDialogsShowEachFilterTextOnce) {
  ProgressWindow progress;
  QtUserInterface ui(progress);
  // Each filter pairs its shown text with semicolon-separated patterns; the first text's
  // parentheses ("*zpk") differ on purpose from its real patterns.
  const FileDialogRequest request{
      "package",
      {{"all available ZQ61 package files (*zpk, *.fpk)", "*.zpk;*.fpk"},
       {"ZQ61 commercial package file (*.zpk)", "*.zpk"},
       {"all files", "*"}},
      "zpk",
      {},
      {}};
  const QStringList expected = {"all available ZQ61 package files (*zpk, *.fpk)",
                                "ZQ61 commercial package file (*.zpk)", "all files"};
  const struct {
    const char* what;
    std::function<void()> open;
  } cases[] = {
      {"open", [&] { EXPECT_EQ(ui.ChooseOpenFile(request), std::nullopt); }},
      {"save", [&] { EXPECT_EQ(ui.ChooseSaveFile(request), std::nullopt); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QStringList shown;
    QStringList patterns;
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, &shown, &patterns] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) {
        return;
      }
      // If the combo is not found, shown stays empty and the comparison below fails.
      if (const auto* types = dialog->findChild<QComboBox*>("fileTypeCombo")) {
        for (int i = 0; i < types->count(); ++i) {
          shown << types->itemText(i);
        }
      }
      // nameFilters is what the dialog actually filters by: the patterns joined by spaces in
      // parentheses, checked as "(*.zpk *.fpk)" for the first filter.
      patterns = dialog->nameFilters();
      // Rejecting makes both the open call and the save call return nullopt.
      dialog->reject();
      timer->stop();
      timer->deleteLater();
    });
    timer->start(5);
    c.open();
    EXPECT_EQ(shown, expected);
    ASSERT_EQ(patterns.size(), 3);
    EXPECT_TRUE(patterns[0].endsWith("(*.zpk *.fpk)")) << patterns[0].toStdString();
  }
}

}  // namespace
}  // namespace zq::test
