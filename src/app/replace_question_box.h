#pragma once

#include <QMessageBox>

#include "operations/replace_question.h"

namespace zq {

// The question before a copy writes over a file of the same name: the name
// and where it is, both files' sizes and dates (and on the card, that the old
// file cannot come back), with Replace, Skip, Replace all, Skip all and Stop.
// Enter gives Skip, which destroys nothing; Escape and the close box Stop.
class ReplaceQuestionBox : public QMessageBox {
 public:
  ReplaceQuestionBox(const ReplaceQuestion& question, QWidget* parent);

  // The answer of the button that closed the box (Stop before one did).
  ReplaceAnswer Answer() const;
  QAbstractButton* ButtonOf(ReplaceAnswer answer) const;

 private:
  QAbstractButton* buttons_[5] = {};
};

}  // namespace zq
