/*
 * A Qt dialog listing the programs installed on the card, for either uninstalling or backing up.
 * ShowProgramList fetches the names and runs the dialog modally. Each row shows a converted name
 * but keeps the raw card bytes under kCardNameRole, so the action gets the exact card name.
 * accept() runs the mode's action and closes only on success, so a declined or failed action
 * leaves the list open.
 */
#include "packages/ui/uninstall_dlg.h"

#include <QByteArray>
#include <QDialogButtonBox>
#include <QFont>
#include <QListWidget>
#include <QString>
#include <QVBoxLayout>
#include <utility>

#include "packages/installed_programs.h"
#include "platform/codepage.h"
#include "texts/translate.h"

namespace zq {
namespace {

// Qt::UserRole is the first role free for application data.
constexpr int kCardNameRole = Qt::UserRole;

void ShowProgramList(DeviceOperations& ops, const std::filesystem::path& programFolder,
                     QWidget* parent, ProgramAction mode) {
  const auto names = ListInstalledPrograms(ops);
  // A failed listing opens no dialog.
  if (!names) {
    return;
  }
  CUninstallDlg dialog(*names, mode, ops, programFolder, parent);
  dialog.exec();
}

}  // namespace

CUninstallDlg::CUninstallDlg(const std::vector<std::string>& names, ProgramAction mode,
                             DeviceOperations& ops, std::filesystem::path programFolder,
                             QWidget* parent)
    : QDialog(parent), mode_(mode), ops_(ops), programFolder_(std::move(programFolder)) {
  setFont(QFont(QStringLiteral("Verdana"), 8));
  setWindowTitle(QString::fromUtf8(Tr(ProgramActionCaption(mode_))));

  list_ = new QListWidget(this);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list_->setAccessibleName(windowTitle());  // the list is what the dialog is about
  // Sorted as a list box sorts, ignoring case; Qt's own sort would not.
  for (const std::string& name : InListOrder(names)) {
    auto* item = new QListWidgetItem(QString::fromStdString(Cp949ToUtf8(name)));
    // The raw bytes are kept because the conversion replaces unconvertible bytes. Two different
    // card names could then look alike but would still act on different programs.
    item->setData(kCardNameRole, QByteArray::fromStdString(name));
    list_->addItem(item);
  }
  // The row that looks current is the one chosen: Enter or OK acts on it.
  if (list_->count() > 0) {
    // ClearAndSelect also selects the row, because SelectedName reads the selection and not the
    // current row.
    list_->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
  }

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CUninstallDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CUninstallDlg::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(buttons);
  resize(220, 240);
}

std::optional<std::string> CUninstallDlg::SelectedName() const {
  const auto selected = list_->selectedItems();
  if (selected.isEmpty()) {
    return std::nullopt;
  }
  // Single selection leaves at most one item, so front() is the chosen one.
  return selected.front()->data(kCardNameRole).toByteArray().toStdString();
}

void CUninstallDlg::accept() {
  // SelectedName may be nullopt. Both actions then show their own message and return false, which
  // keeps the dialog open.
  const bool done = mode_ == ProgramAction::Uninstall
                        ? UninstallSelected(ops_, SelectedName())
                        : BackUpSelected(ops_, SelectedName(), programFolder_);
  if (done) {
    QDialog::accept();
  }
}

void OnUninstall(DeviceOperations& ops, const std::filesystem::path& programFolder,
                 QWidget* parent) {
  ShowProgramList(ops, programFolder, parent, ProgramAction::Uninstall);
}

void OnBackUp(DeviceOperations& ops, const std::filesystem::path& programFolder, QWidget* parent) {
  ShowProgramList(ops, programFolder, parent, ProgramAction::BackUp);
}

}  // namespace zq
