// The MP3 basket dialog sends, backs up, closes by key and is opened by its
// command.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "mp3_basket_dialog_fixture.h"

namespace zq::test {
namespace {

// Send checks every basket row first: one untagged row refuses the whole basket, so not even the
// tagged Summer.Hits.mp3 reaches the card.
TEST_F(Mp3BasketDialogTest, SendPutsAudioAndTheEditedTagOnTheCard) {
  const auto dialog = MakeDialog();
  SelectPc(*dialog, {"Summer.Hits.mp3", "plain.mp3"});
  Click(*dialog, ">");

  // plain.mp3 has no tag yet: the basket is refused until Apply.
  Click(*dialog, "&Send");
  EXPECT_EQ(ui_.Messages().back(),
            "invalid file in list\nplease modify the information and try again");
  EXPECT_TRUE(CardMp3("Summer.mp3").empty());

  // Row 1 is plain.mp3; genre index 36 becomes genre 36 in its tag.
  PressBasketRow(*dialog, 1);
  dialog->TitleEdit()->setText("Plain");
  dialog->ArtistEdit()->setText("Nobody");
  dialog->YearEdit()->setText("2004");
  dialog->GenreBox()->setCurrentIndex(36);
  Click(*dialog, "&Apply");
  Click(*dialog, "&Send");
  EXPECT_EQ(ui_.Messages().back(), "completed");
  // Bottom row first.
  const auto lines = ui_.LogOf("progress-line");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("plain.mp3"), std::string::npos);
  EXPECT_NE(lines[1].find("Summer.mp3"), std::string::npos);

  // The expected card file: the untouched audio followed by a 128-byte ID3v1 record of the applied
  // fields, with album and comment left empty.
  std::vector<std::uint8_t> plain = AudioPattern(2048, 2);
  const auto tag = Id3v1Record({"Plain", "Nobody", "", "2004", "", 36});
  plain.insert(plain.end(), tag.begin(), tag.end());
  ASSERT_FALSE(CardMp3("plain.mp3").empty());
  EXPECT_EQ(ReadAllBytes(CardMp3("plain.mp3")), plain);
  ASSERT_FALSE(CardMp3("Summer.mp3").empty());
  // 3000 audio bytes plus the 128-byte tag.
  EXPECT_EQ(ReadAllBytes(CardMp3("Summer.mp3")).size(), 3128u);
  // The PC files are left as they were.
  EXPECT_EQ(ReadAllBytes(pc_ / "plain.mp3"), AudioPattern(2048, 2));
}

// 3127 is one byte short of the 3128 bytes Summer.Hits.mp3 takes with its tag, so nothing is
// written.
TEST_F(Mp3BasketDialogTest, SendRefusesMoreThanTheFreeSpace) {
  const auto dialog = MakeDialog(3127);
  SelectPc(*dialog, {"Summer.Hits.mp3"});
  Click(*dialog, ">");
  Click(*dialog, "&Send");
  EXPECT_EQ(ui_.Messages().back(), "insufficient space in SMC");
  EXPECT_TRUE(CardMp3("Summer.mp3").empty());
}

// ScriptSaveFile answers the save dialog with target; afterwards the folder of the chosen file is
// stored under PATH/mp3backup.
TEST_F(Mp3BasketDialogTest, BackUpWritesTheChosenEntryToThePickedFile) {
  const auto dialog = MakeDialog();
  SelectPc(*dialog, {"Summer.Hits.mp3"});
  Click(*dialog, ">");
  PressBasketRow(*dialog, 0);
  const fs::path target = pc_ / "out" / "copy.mp3";
  fs::create_directories(target.parent_path());
  ui_.ScriptSaveFile(target.generic_string());
  Click(*dialog, "&Back up...");
  EXPECT_EQ(ui_.Messages().back(), "completed");
  // The copy is byte for byte the PC file, tag included.
  EXPECT_EQ(ReadAllBytes(target), ReadAllBytes(pc_ / "Summer.Hits.mp3"));
  EXPECT_EQ(settings_.GetString("PATH", "mp3backup"), target.parent_path().generic_string());
}

TEST_F(Mp3BasketDialogTest, EnterAndEscapeClose) {
  const auto dialog = MakeDialog();
  // Return in an edit accepts the dialog and Escape rejects it; the same dialog object is shown
  // again between the steps.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(dialog->TitleEdit(), &enter);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);

  dialog->show();
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(dialog.get(), &escape);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Rejected);

  dialog->show();
  Click(*dialog, "&Close");
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(Mp3BasketDialogTest, OpeningCommandPassesTheFreeSpaceAndTheLabel) {
  // The free count read from the device is what the opening command must put in the free label.
  std::uint32_t total = 0;
  std::uint32_t used = 0;
  std::uint32_t free = 0;
  ASSERT_TRUE(ops_.ShowDiskInfo(total, used, free));
  // ClearLog drops the disk-info messages, so the check below sees only what opening adds.
  ui_.ClearLog();

  auto dialog = OpenMp3Basket(ui_, ops_, settings_, "/prog/", "zq:\\MP3\\sub\\", nullptr);
  EXPECT_EQ(dialog->FreeLabel()->text().toStdString(), std::to_string(free));
  EXPECT_EQ(dialog->ConsoleFolderEdit()->text().toStdString(), "zq:\\MP3\\sub\\");
  EXPECT_FALSE(ui_.DiskText().empty());
  EXPECT_TRUE(ui_.Messages().empty());

  // A console folder without a trailing backslash gains one; a folder that is not a console path
  // falls back to zq:\mp3\.
  dialog = OpenMp3Basket(ui_, ops_, settings_, "/prog/", "zq:\\mp3", nullptr);
  EXPECT_EQ(dialog->ConsoleFolderEdit()->text().toStdString(), "zq:\\mp3\\");
  dialog = OpenMp3Basket(ui_, ops_, settings_, "/prog/", PcFolder(), nullptr);
  EXPECT_EQ(dialog->ConsoleFolderEdit()->text().toStdString(), "zq:\\mp3\\");
}

TEST_F(Mp3BasketDialogTest, OpeningWithoutTheConsoleStillOpensWithNoFreeSpace) {
  // A session that never connected: opening reports one message and still gives a dialog, with 0
  // free bytes and the default console folder for an empty folder argument.
  const auto offline = console_.MakeSession();  // never connected
  DeviceOperations operations(*offline, ui_);
  const auto dialog = OpenMp3Basket(ui_, operations, settings_, "/prog/", "", nullptr);
  EXPECT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(dialog->FreeLabel()->text().toStdString(), "0");
  EXPECT_EQ(dialog->ConsoleFolderEdit()->text().toStdString(), "zq:\\mp3\\");
}

}  // namespace
}  // namespace zq::test
