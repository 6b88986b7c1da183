/*
 * Builds the information dialog. A top row holds the icon, the name and an OK button that accepts
 * the dialog, and below it the translated licence notice appears as wrapped, mouse-selectable
 * text. UseDialogFrame is called only once the layout holds every widget.
 */
#include "app/about_box.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialog_frame.h"
#include "texts/translate.h"
#include "views/view_icons.h"

namespace zq {

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
  EnsureProgramResources();
  setWindowTitle(Tr("ZQ61 PC-Link Host information"));
  auto* icon = new QLabel(this);
  icon->setPixmap(ProgramPicture("icons/zq61").pixmap(32, 32));
  auto* text = new QLabel("ZQ61 PC-Link Host ver.1.3", this);
  auto* ok = new QPushButton(Tr("OK"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  // Only the name takes the row's spare width, so the icon stays at the left and OK sits at the
  // right edge.
  row->addWidget(text, 1);
  row->addWidget(ok);
  // What a program under the GPL tells the person it runs for.
  auto* notice = new QLabel(QString::fromUtf8(Tr(kLicenceNotice)), this);
  notice->setObjectName("licenceNotice");
  notice->setWordWrap(true);
  // Wrapping alone would let the label shrink to a narrow column. A floor of 60 average characters
  // keeps lines readable: with a 7-pixel average width the notice is at least 420 pixels wide.
  notice->setMinimumWidth(notice->fontMetrics().averageCharWidth() * 60);
  notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(notice);
  UseDialogFrame(this);
}

}  // namespace zq
