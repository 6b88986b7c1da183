#include "app/qt_user_interface.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>

#include "app/dialog_frame.h"
#include "app/progress_window.h"
#include "app/replace_question_box.h"
#include "operations/copy_texts.h"
#include "views/translated_text.h"

namespace zq {

namespace {

QString Qs(const std::string& text) {
  return QString::fromStdString(text);
}

// The standard icon of a box: a question's without a named one, else the
// information icon of a plain message.
QMessageBox::Icon BoxIcon(MessageIcon icon, bool question) {
  switch (icon) {
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::Stop:
      return QMessageBox::Critical;
    case MessageIcon::None:
      break;
  }
  return question ? QMessageBox::Question : QMessageBox::Information;
}

// A message box framed as a dialog; `window` owns it when there is one.
// Wide enough for its whole title: a message box sizes itself to its
// layout (a minimum width of its own is overridden), so the title's width
// goes into the layout as it is shown, after every text was set.
class FramedBox : public QMessageBox {
 public:
  FramedBox(Icon icon, const QString& caption, const QString& text, StandardButtons buttons,
            QWidget* window)
      : QMessageBox(icon, caption, text, buttons, window) {
    UseDialogFrame(this);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (grid != nullptr && titleRoom_ == nullptr) {
      const QMargins margins = grid->contentsMargins();
      titleRoom_ = new QSpacerItem(minimumWidth() - margins.left() - margins.right(), 0,
                                   QSizePolicy::Minimum, QSizePolicy::Fixed);
      grid->addItem(titleRoom_, grid->rowCount(), 0, 1, grid->columnCount());
    }
    QMessageBox::showEvent(event);
    CentreWithoutWindow();
  }
  void resizeEvent(QResizeEvent* event) override {
    QMessageBox::resizeEvent(event);
    CentreWithoutWindow();  // the title's room may widen it after it was shown
  }

 private:
  // A box of a window not shown yet (the connect prompt at start-up) stands
  // in the middle of the screen, not over where the window will be.
  void CentreWithoutWindow() {
    const QWidget* owner = parentWidget();
    if (owner != nullptr && !owner->window()->isVisible() && isVisible() && screen() != nullptr) {
      move(screen()->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
  }

  QSpacerItem* titleRoom_ = nullptr;
};

// The folder a file dialog starts in: the one asked for, or its nearest
// existing parent. A folder that does not exist would otherwise be taken
// for a file name and typed into the dialog's name field.
QString StartIn(const std::string& folder) {
  QDir dir(Qs(folder));
  while (!folder.empty() && !dir.exists() && dir.cdUp()) {
  }
  return folder.empty() || !dir.exists() ? QString() : dir.absolutePath();
}

// The file dialog takes a filter's patterns from the last parentheses of its
// text, which need not hold them ("(*zpk, *.fpk)"): every text gets its real
// patterns appended, and the dialog is told to show the texts without them
// (PrepareFileDialog), so each text is shown once, as written.
QString Filters(const FileDialogRequest& request) {
  QStringList parts;
  for (const auto& [text, patterns] : request.filters) {
    parts << Translated(text) + " (" + Qs(patterns).replace(';', ' ') + ")";
  }
  return parts.join(";;");
}

void PrepareFileDialog(QFileDialog& dialog, const FileDialogRequest& request) {
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setNameFilter(Filters(request));
}

// While a message box or a question is up the person sees the arrow, not the
// wait cursor of the operation around it, which comes back afterwards.
class ArrowWhileAsking {
 public:
  ArrowWhileAsking() : waiting_(QApplication::overrideCursor() != nullptr) {
    if (waiting_) {
      QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
  }
  ~ArrowWhileAsking() {
    if (waiting_) {
      QApplication::restoreOverrideCursor();
    }
  }
  ArrowWhileAsking(const ArrowWhileAsking&) = delete;
  ArrowWhileAsking& operator=(const ArrowWhileAsking&) = delete;

 private:
  bool waiting_;
};

}  // namespace

QtUserInterface::QtUserInterface(ProgressWindow& progress) : progress_(progress) {
  QObject::connect(&progress_, &ProgressWindow::stopRequested, &progress_,
                   [this] { RequestStop(); });
}

void QtUserInterface::ShowMessage(const std::string& text, MessageIcon icon,
                                  const std::string& caption) {
  if (unattended_) {
    return;
  }
  ArrowWhileAsking arrow;
  FramedBox box(BoxIcon(icon, false), Translated(caption), Translated(text), QMessageBox::Ok,
                window_);
  if (informativeText) {
    box.setInformativeText(Translated(informativeText(text)));
  }
  box.exec();
  BackToProgress();
}

Answer QtUserInterface::Ask(const std::string& text, Buttons buttons, MessageIcon icon,
                            const std::string& caption) {
  if (unattended_) {
    return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
  }
  QMessageBox::StandardButtons choice = QMessageBox::Ok;
  if (buttons == Buttons::OkCancel) {
    choice = QMessageBox::Ok | QMessageBox::Cancel;
  } else if (buttons == Buttons::YesNo) {
    choice = QMessageBox::Yes | QMessageBox::No;
  }
  ArrowWhileAsking arrow;
  FramedBox box(BoxIcon(icon, true), Translated(caption), Translated(text), choice, window_);
  const int pressed = box.exec();
  BackToProgress();
  switch (pressed) {
    case QMessageBox::Ok:
      return Answer::Ok;
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    default:
      return Answer::Cancel;
  }
}

UserInterface::FolderAnswer QtUserInterface::AskMergeFolder(const std::string& text) {
  if (unattended_) {
    return FolderAnswer::Ok;
  }
  ArrowWhileAsking arrow;
  FramedBox box(BoxIcon(MessageIcon::None, false), Qs(kAppTitle), Translated(text), QMessageBox::Ok,
                window_);
  QPushButton* merge = box.addButton(Translated(text::kMergeButton), QMessageBox::ActionRole);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
  BackToProgress();
  return box.clickedButton() == merge ? FolderAnswer::Merge : FolderAnswer::Ok;
}

Answer QtUserInterface::AskBeforeDestroying(const std::string& text, const std::string& detail) {
  if (unattended_) {
    return Answer::Ok;
  }
  ArrowWhileAsking arrow;
  FramedBox box(QMessageBox::Warning, Qs(kAppTitle), Translated(text),
                QMessageBox::Ok | QMessageBox::Cancel, window_);
  box.setInformativeText(Translated(detail));
  box.setDefaultButton(QMessageBox::Cancel);
  box.setEscapeButton(QMessageBox::Cancel);
  const bool ok = box.exec() == QMessageBox::Ok;
  BackToProgress();
  return ok ? Answer::Ok : Answer::Cancel;
}

ReplaceAnswer QtUserInterface::AskReplace(const ReplaceQuestion& question) {
  if (unattended_) {
    return ReplaceAnswer::Replace;
  }
  ArrowWhileAsking arrow;
  ReplaceQuestionBox box(question, window_);
  box.exec();
  BackToProgress();
  return box.Answer();
}

void QtUserInterface::BackToProgress() {
  // A box asked in the middle of an operation closes onto the main window,
  // where the input gate drops the keys: the progress window takes the
  // keyboard back, so that Escape stops the rest of the operation.
  if (!progress_.isVisible()) {
    return;
  }
  progress_.raise();
  progress_.activateWindow();
  QWidget* focus = progress_.focusWidget();
  (focus != nullptr && focus->isEnabled() ? focus : static_cast<QWidget*>(&progress_))->setFocus();
}

void QtUserInterface::SetDiskText(const std::string& text) {
  if (diskText) {
    diskText(Qs(text));
  }
}

void QtUserInterface::NavigateTo(const std::string& path) {
  if (navigateTo) {
    navigateTo(path);
  }
}

void QtUserInterface::AddFolderNode(const std::string& consolePath) {
  if (addFolderNode) {
    addFolderNode(consolePath);
  }
}

void QtUserInterface::RemoveFolderNode(const std::string& consolePath) {
  if (removeFolderNode) {
    removeFolderNode(consolePath);
  }
}

std::optional<std::string> QtUserInterface::ChooseOpenFile(const FileDialogRequest& request) {
  ArrowWhileAsking arrow;
  QFileDialog dialog(window_, Translated(request.title), StartIn(request.startFolder));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  PrepareFileDialog(dialog, request);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> QtUserInterface::ChooseSaveFile(const FileDialogRequest& request) {
  ArrowWhileAsking arrow;
  QFileDialog dialog(window_, Translated(request.title), StartIn(request.startFolder));
  PrepareFileDialog(dialog, request);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(Qs(request.defaultExtension));
  if (!request.proposedName.empty()) {
    dialog.selectFile(Qs(request.proposedName));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> QtUserInterface::ChooseFolder(const std::string& title,
                                                         const std::string& preselected) {
  ArrowWhileAsking arrow;
  const QString chosen =
      QFileDialog::getExistingDirectory(window_, Translated(title), StartIn(preselected));
  if (chosen.isEmpty()) {
    return std::nullopt;
  }
  return chosen.toStdString();
}

}  // namespace zq
