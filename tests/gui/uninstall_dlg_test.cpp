/*
 * Tests the dialog that lists program names sorted without regard to case, captions itself by
 * mode, and on OK either warns that nothing is selected or hands the chosen name to the scripted
 * interface. The fixture builds an emulated console with a connected link, a fake interface whose
 * answers are scripted, and device operations over both. Each test builds the dialog over these,
 * calls accept, and then checks whether it stayed visible, the messages and log of the interface,
 * and the files left on the card.
 */
#include "packages/ui/uninstall_dlg.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <fstream>
#include <memory>

#include "link/link_session.h"
#include "support/emulated_console.h"
#include "support/fake_user_interface.h"
#include "support/temp_dir.h"

namespace zq::test {
namespace {

class UninstallDlgTest : public ::testing::Test {
 protected:
  // Members start in declaration order (console_, link_, ui_, ops_), so ops_ binds to a session
  // and an interface that already exist.
  UninstallDlgTest() : link_(console_.Connected()), ops_(*link_, ui_) {
    // The card holds the program file and a folder of the same name, so the uninstall test can
    // check that both go.
    std::filesystem::create_directories(console_.CardDir() / "GAME" / "BETA");
    std::ofstream(console_.CardDir() / "GAME" / "BETA.ZXE") << "beta";
  }

  // Reads the rows in display order, so the sorting checks compare exactly what the list box
  // shows.
  std::vector<std::string> Rows(const CUninstallDlg& dialog) const {
    std::vector<std::string> rows;
    for (int row = 0; row < dialog.List()->count(); ++row) {
      rows.push_back(dialog.List()->item(row)->text().toStdString());
    }
    return rows;
  }

  EmulatedConsole console_;
  std::unique_ptr<LinkSession> link_;
  FakeUserInterface ui_;
  DeviceOperations ops_;
  TempDir pc_{"zq-uninstall-dlg"};
};

TEST_F(UninstallDlgTest, ListsTheNamesSortedUnderTheModesCaption) {
  CUninstallDlg uninstall({"ZETA.ZXE", "ALPHA.FXE", "BETA.ZXE"}, ProgramAction::Uninstall, ops_,
                          pc_.Path());
  EXPECT_EQ(uninstall.windowTitle().toStdString(), "uninstall");
  EXPECT_EQ(Rows(uninstall), (std::vector<std::string>{"ALPHA.FXE", "BETA.ZXE", "ZETA.ZXE"}));

  // Sorted as a list box sorts: case does not decide before the letters.
  CUninstallDlg mixed({"Zeta.ZXE", "game.zxe", "ALPHA.FXE", "beta.zxe"}, ProgramAction::Uninstall,
                      ops_, pc_.Path());
  // A byte-wise sort would put ALPHA and Zeta before beta and game, because upper case sorts
  // first; here a, b, g, z decide.
  EXPECT_EQ(Rows(mixed),
            (std::vector<std::string>{"ALPHA.FXE", "beta.zxe", "game.zxe", "Zeta.ZXE"}));

  CUninstallDlg backup({}, ProgramAction::BackUp, ops_, pc_.Path());
  EXPECT_EQ(backup.windowTitle().toStdString(), "backup");
  EXPECT_EQ(backup.List()->count(), 0);
}

TEST_F(UninstallDlgTest, StaysOpenUntilTheUninstallSucceeded) {
  CUninstallDlg dialog({"BETA.ZXE"}, ProgramAction::Uninstall, ops_, pc_.Path());
  dialog.show();

  dialog.List()->clearSelection();
  dialog.accept();  // nothing selected
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(ui_.Messages(), std::vector<std::string>{"please select an application to uninstall"});

  dialog.List()->item(0)->setSelected(true);
  // A scripted No declines the confirmation: the dialog stays open, the row stays selected and the
  // file stays on the card.
  ui_.ScriptAnswer(Answer::No);
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(dialog.List()->item(0)->isSelected());
  EXPECT_TRUE(std::filesystem::exists(console_.CardDir() / "GAME" / "BETA.ZXE"));

  ui_.ScriptAnswer(Answer::Yes);
  dialog.accept();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(std::filesystem::exists(console_.CardDir() / "GAME" / "BETA.ZXE"));
  EXPECT_FALSE(std::filesystem::exists(console_.CardDir() / "GAME" / "BETA"));
}

// The first row, which looks current when the dialog opens, is the chosen
// one: OK (or Enter) acts on it in both modes.
TEST_F(UninstallDlgTest, TheFirstRowIsChosenWhenTheDialogOpens) {
  const struct {
    ProgramAction mode;
    const char* question;
  } cases[] = {
      {ProgramAction::Uninstall, "ask: do you REALLY want to uninstall this application?"},
      {ProgramAction::BackUp, "choose-folder: select folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    CUninstallDlg dialog({"ZETA.ZXE", "BETA.ZXE"}, c.mode, ops_, pc_.Path());
    dialog.show();
    // Sorting ZETA, BETA puts BETA on row 0, which counts as selected as soon as the dialog is
    // shown.
    EXPECT_EQ(dialog.SelectedName(), std::optional<std::string>("BETA.ZXE"));
    EXPECT_EQ(dialog.List()->currentRow(), 0);
    ui_.ClearLog();
    if (c.mode == ProgramAction::Uninstall) {
      ui_.ScriptAnswer(Answer::No);
    } else {
      // In backup mode a cancelled folder choice (nullopt) keeps the dialog open.
      ui_.ScriptFolder(std::nullopt);
    }
    dialog.accept();
    // No selection warning appears, so the first row counted as chosen; the first entry in the log
    // is the question for this mode.
    EXPECT_TRUE(ui_.Messages().empty());
    ASSERT_FALSE(ui_.Log().empty());
    EXPECT_EQ(ui_.Log().front(), c.question);
    EXPECT_TRUE(dialog.isVisible());
  }
}

TEST_F(UninstallDlgTest, BackUpWithNothingSelectedStaysOpen) {
  CUninstallDlg dialog({}, ProgramAction::BackUp, ops_, pc_.Path());
  dialog.show();
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(ui_.Messages(), std::vector<std::string>{"please select an application to back up"});
}

}  // namespace
}  // namespace zq::test
