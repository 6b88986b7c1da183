/*
 * Asks whether the program runs in ZQ mode or normal mode. Clicks change only selection_, which
 * starts from the flag. Only OK (its button, Enter or Return) writes the choice into the flag via
 * ApplyOk. Cancel ends the dialog with the flag untouched. The close box and Escape do nothing, so
 * only the two buttons end it.
 */
#include "app/mode_dialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/dialog_frame.h"
#include "texts/translate.h"

namespace zq {

ModeDialog::ModeDialog(ModeFlag& flag, QWidget* parent)
    : QDialog(parent), flag_(flag), selection_(flag) {
  setWindowTitle(Tr("Configure mode"));
  QFont font("Verdana");
  font.setPointSize(10);
  setFont(font);
  zqMode_ = new QRadioButton(Tr("ZQ mode"), this);
  normalMode_ = new QRadioButton(Tr("normal mode"), this);
  ok_ = new QPushButton(Tr("OK"), this);
  cancel_ = new QPushButton(Tr("Cancel"), this);
  ok_->setDefault(true);
  ok_->setAutoDefault(true);
  cancel_->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(zqMode_);
  layout->addWidget(normalMode_);
  layout->addLayout(buttons);

  UseDialogFrame(this);
  (selection_.Selection() != 0 ? zqMode_ : normalMode_)->setChecked(true);
  connect(zqMode_, &QRadioButton::clicked, this, [this] { selection_.ChooseZqMode(); });
  connect(normalMode_, &QRadioButton::clicked, this, [this] { selection_.ChooseNormalMode(); });
  connect(ok_, &QPushButton::clicked, this, &ModeDialog::OnOk);
  connect(cancel_, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void ModeDialog::OnOk() {
  selection_.ApplyOk(flag_);
  done(QDialog::Accepted);
}

// Ignored, so the close box cannot end the dialog without a choice.
void ModeDialog::closeEvent(QCloseEvent* event) {
  event->ignore();
}

void ModeDialog::keyPressEvent(QKeyEvent* event) {
  // Enter and Return reaching the dialog accept the choice, as OK does.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    OnOk();
    return;
  }
  // Swallowed here, since QDialog would otherwise reject on Escape.
  if (event->key() == Qt::Key_Escape) {
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace zq
