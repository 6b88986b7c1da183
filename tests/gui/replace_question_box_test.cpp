// The window's question before a copy writes over a file of the same name.
#include "app/replace_question_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <functional>

#include "app/progress_window.h"
#include "app/qt_user_interface.h"

namespace zq::test {
namespace {

ReplaceQuestion Question(bool onCard) {
  ReplaceQuestion question;
  question.name = "SAVE.DAT";
  question.folder = onCard ? "zq:\\GAME" : "/home/me/saves";
  question.onCard = onCard;
  question.existing = {20000, "2026-12-01 10:00"};
  question.incoming = {18, "2026-12-13 09:00"};
  return question;
}

// Does `act` to the question box once it is up.
void OnceTheBoxIsUp(std::function<void(ReplaceQuestionBox&)> act) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    auto* box = dynamic_cast<ReplaceQuestionBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      return;
    }
    timer->stop();
    timer->deleteLater();
    act(*box);
  });
  timer->start(5);
}

void Press(QWidget& widget, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(&widget, &press);
}

// Each button gives its answer; Enter gives Skip, which destroys nothing,
// and Escape stops the copy.
TEST(ReplaceQuestionBoxTest, EachWayOutGivesItsAnswer) {
  ProgressWindow progress;
  QtUserInterface ui(progress);
  const struct {
    const char* what;
    std::function<void(ReplaceQuestionBox&)> act;
    ReplaceAnswer answer;
  } cases[] = {
      {"Replace", [](ReplaceQuestionBox& b) { b.ButtonOf(ReplaceAnswer::Replace)->click(); },
       ReplaceAnswer::Replace},
      {"Skip", [](ReplaceQuestionBox& b) { b.ButtonOf(ReplaceAnswer::Skip)->click(); },
       ReplaceAnswer::Skip},
      {"Replace all", [](ReplaceQuestionBox& b) { b.ButtonOf(ReplaceAnswer::ReplaceAll)->click(); },
       ReplaceAnswer::ReplaceAll},
      {"Skip all", [](ReplaceQuestionBox& b) { b.ButtonOf(ReplaceAnswer::SkipAll)->click(); },
       ReplaceAnswer::SkipAll},
      {"Stop", [](ReplaceQuestionBox& b) { b.ButtonOf(ReplaceAnswer::Stop)->click(); },
       ReplaceAnswer::Stop},
      {"Enter", [](ReplaceQuestionBox& b) { Press(b, Qt::Key_Return); }, ReplaceAnswer::Skip},
      {"Escape", [](ReplaceQuestionBox& b) { Press(b, Qt::Key_Escape); }, ReplaceAnswer::Stop},
  };
  for (const auto& c : cases) {
    OnceTheBoxIsUp(c.act);
    EXPECT_EQ(ui.AskReplace(Question(true)), c.answer) << c.what;
  }
}

// The box names the file where it is and both files; the card's warns that
// the old file cannot come back. The buttons stand in the question's order.
TEST(ReplaceQuestionBoxTest, TheBoxTellsBothFiles) {
  for (const bool onCard : {true, false}) {
    ReplaceQuestionBox box(Question(onCard), nullptr);
    const std::string where = onCard ? "zq:\\GAME\\SAVE.DAT" : "/home/me/saves/SAVE.DAT";
    EXPECT_EQ(box.text().toStdString(), "same file already exists\nfile name : " + where);
    const std::string detail = box.informativeText().toStdString();
    EXPECT_EQ(detail.rfind("existing file: 20000 bytes, 2026-12-01 10:00\n"
                           "new file: 18 bytes, 2026-12-13 09:00",
                           0),
              0u);
    EXPECT_EQ(detail.find("the old file may be lost") != std::string::npos, onCard);
    EXPECT_EQ(box.icon(), onCard ? QMessageBox::Warning : QMessageBox::Question);
    std::vector<std::string> texts;
    for (QAbstractButton* button : box.buttons()) {
      texts.push_back(button->text().toStdString());
    }
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Replace", "Skip", "Replace all", "Skip all", "Stop"}));
  }
}

}  // namespace
}  // namespace zq::test
