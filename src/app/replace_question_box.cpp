/*
 * Builds the replace question as a message box and maps the clicked button back to its answer. The
 * constructor stores the button for `kOrder[i]` in `buttons_[i]`, and both `ButtonOf` and `Answer`
 * search `kOrder` to get from an answer to a button or back. `kOrder` and the five slots of
 * `buttons_` must therefore keep the same length and order. The box has the warning icon when
 * `question.onCard` is set, else the question icon.
 */
#include "app/replace_question_box.h"

#include <QAbstractButton>
#include <QPushButton>

#include "app/dialog_frame.h"
#include "operations/copy_texts.h"
#include "operations/user_interface.h"
#include "texts/translate.h"

namespace zq {

namespace {

// Index i names the answer of `buttons_[i]`, and the buttons appear from left to right in this
// order, since all of them share one role.
constexpr ReplaceAnswer kOrder[] = {ReplaceAnswer::Replace, ReplaceAnswer::Skip,
                                    ReplaceAnswer::ReplaceAll, ReplaceAnswer::SkipAll,
                                    ReplaceAnswer::Stop};

const char* ButtonText(ReplaceAnswer answer) {
  switch (answer) {
    case ReplaceAnswer::Replace:
      return text::kReplaceButton;
    case ReplaceAnswer::Skip:
      return text::kSkipButton;
    case ReplaceAnswer::ReplaceAll:
      return text::kReplaceAllButton;
    case ReplaceAnswer::SkipAll:
      return text::kSkipAllButton;
    case ReplaceAnswer::Stop:
      break;
  }
  return text::kStopButton;
}

}  // namespace

ReplaceQuestionBox::ReplaceQuestionBox(const ReplaceQuestion& question, QWidget* parent)
    : QMessageBox(question.onCard ? QMessageBox::Warning : QMessageBox::Question,
                  QString::fromUtf8(kAppTitle),
                  QString::fromStdString(ReplaceQuestionText(question)), QMessageBox::NoButton,
                  parent) {
  setInformativeText(QString::fromStdString(ReplaceQuestionDetail(question)));
  // One role for all: the buttons stand in the order of the question.
  for (std::size_t i = 0; i < std::size(kOrder); ++i) {
    buttons_[i] = addButton(QString::fromUtf8(Tr(ButtonText(kOrder[i]))), QMessageBox::ActionRole);
  }
  // `addButton` with a text returns a `QPushButton`, so the cast succeeds and Enter gives Skip.
  setDefaultButton(qobject_cast<QPushButton*>(ButtonOf(ReplaceAnswer::Skip)));
  setEscapeButton(ButtonOf(ReplaceAnswer::Stop));
  UseDialogFrame(this);
}

QAbstractButton* ReplaceQuestionBox::ButtonOf(ReplaceAnswer answer) const {
  for (std::size_t i = 0; i < std::size(kOrder); ++i) {
    if (kOrder[i] == answer) {
      return buttons_[i];
    }
  }
  return nullptr;
}

// A box closed without any button, where `clickedButton` is null, matches no slot and answers
// Stop.
ReplaceAnswer ReplaceQuestionBox::Answer() const {
  for (std::size_t i = 0; i < std::size(kOrder); ++i) {
    if (clickedButton() == buttons_[i]) {
      return kOrder[i];
    }
  }
  return ReplaceAnswer::Stop;
}

}  // namespace zq
