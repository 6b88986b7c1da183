/*
 * Drives the MP3 basket dialog through its PC list, its basket list and the tag edits, each test
 * on a fresh fixture folder of generated MP3 files. Rows move into the basket when they are
 * selected and ">" is pressed or a file is double-clicked. A basket row is chosen by a mouse
 * press, which fills the edits from it. Apply writes the chosen row's fields back and Reset undoes
 * them. Sizes and the total count each file with the 128-byte ID3v1 tag it will carry, and user
 * messages are read back from the fake interface.
 */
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

// The free label shows the smcFree passed in unchanged; the total is 0 for an empty basket.
TEST_F(Mp3BasketDialogTest, OpensWithItsLayoutAndThePcFolder) {
  const auto dialog = MakeDialog(123456);
  EXPECT_EQ(dialog->windowTitle().toStdString(), "MP3 Basket");
  EXPECT_EQ(Headers(dialog->PcList()), (std::vector<std::string>{"file name", "size"}));
  EXPECT_EQ(Headers(dialog->BasketList()),
            (std::vector<std::string>{"file name(PC)", "file name(ZQ)", "path"}));
  EXPECT_EQ(dialog->PcList()->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(dialog->BasketList()->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(dialog->PcFolderEdit()->text().toStdString(), PcFolder());
  EXPECT_EQ(dialog->ConsoleFolderEdit()->text().toStdString(), "zq:\\mp3\\");
  EXPECT_EQ(dialog->TotalLabel()->text().toStdString(), "0");
  EXPECT_EQ(dialog->FreeLabel()->text().toStdString(), "123456");

  // "..", folders, MP3 files with their size in whole kilobytes, then the volumes.
  EXPECT_EQ(Column(dialog->PcList(), 0),
            (std::vector<std::string>{"..", "Rock", "Summer.Hits.mp3", "ninebytes.mp3", "plain.mp3",
                                      "[/zq-no-such-volume]"}));
  // Sizes are truncated to whole kilobytes: 3128 / 1024 gives 3KB, 500 gives 0KB and 2048 gives
  // 2KB; rows that are not files show no size.
  EXPECT_EQ(Column(dialog->PcList(), 1),
            (std::vector<std::string>{"", "", "3KB", "0KB", "2KB", ""}));
  for (int row = 0; row < dialog->PcList()->topLevelItemCount(); ++row) {
    EXPECT_FALSE(dialog->PcList()->topLevelItem(row)->icon(0).isNull()) << row;
  }

  // The genre box holds ID3v1 genres 0 to 79, and the box index is the genre number.
  ASSERT_EQ(dialog->GenreBox()->count(), 80);
  EXPECT_EQ(dialog->GenreBox()->itemText(0).toStdString(), "Blues");
  EXPECT_EQ(dialog->GenreBox()->itemText(79).toStdString(), "Hard Rock");
  EXPECT_FALSE(dialog->Button("&Help")->isEnabled());
  // Send is enabled even with an empty basket.
  EXPECT_TRUE(dialog->Button("&Send")->isEnabled());
  // No row chosen: the edits are read-only and the tag buttons disabled.
  EXPECT_TRUE(dialog->TitleEdit()->isReadOnly());
  EXPECT_FALSE(dialog->GenreBox()->isEnabled());
  for (const char* button :
       {"&Apply", "&Reset", "&Back up...", "Copy ver.2 info", "copy PC file name"}) {
    EXPECT_FALSE(dialog->Button(button)->isEnabled()) << button;
  }
}

TEST_F(Mp3BasketDialogTest, DoubleClicksOpenFoldersAndTheParent) {
  const auto dialog = MakeDialog();
  QTreeWidget* list = dialog->PcList();
  // The signal is emitted directly, without mouse events; Rock is empty, so only ".." and the
  // volume row remain.
  emit list->itemDoubleClicked(list->findItems("Rock", Qt::MatchExactly).front(), 0);
  EXPECT_EQ(dialog->PcFolderEdit()->text().toStdString(), PcFolder() + "Rock/");
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"..", "[/zq-no-such-volume]"}));
  // Row 0 is "..", which leads back to the parent.
  emit list->itemDoubleClicked(list->topLevelItem(0), 0);
  EXPECT_EQ(dialog->PcFolderEdit()->text().toStdString(), PcFolder());

  // Stores the shown folder under PATH/MP3 without a message.
  Click(*dialog, "set this folder as default");
  EXPECT_EQ(settings_.GetString("PATH", "MP3"), PcFolder());
  EXPECT_TRUE(ui_.Messages().empty());
}

// A double click on a folder, as Qt delivers it (press, release, press,
// double click, release) with the small move a hand makes before the
// release, opens it with nothing selected: ">" then adds nothing nobody
// picked.
TEST_F(Mp3BasketDialogTest, NoRowIsSelectedAfterAFolderOpens) {
  // Two files in Rock put a.mp3 at row 1 after opening, the row Rock held before, so the last
  // release lands on a file.
  Mp3Builder().Audio(100, 5).WriteTo(pc_ / "Rock" / "a.mp3");
  Mp3Builder().Audio(100, 6).WriteTo(pc_ / "Rock" / "b.mp3");
  auto dialog = MakeDialog();
  QTreeWidget* list = dialog->PcList();
  const auto rock = list->findItems("Rock", Qt::MatchExactly, 0);
  ASSERT_EQ(rock.size(), 1);
  const QPoint at = list->visualItemRect(rock.front()).center();
  // The events a double click produces, in Qt's order; the releases carry no held button.
  for (QEvent::Type type :
       {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
        QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, QPointF(at), list->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &event);
  }
  EXPECT_EQ(Column(list, 0)[1], "a.mp3");  // the row under the pointer now
  EXPECT_TRUE(list->selectedItems().isEmpty());
}

TEST_F(Mp3BasketDialogTest, AddsOnlyMp3FilesOnceEach) {
  const auto dialog = MakeDialog();
  // A folder in the selection refuses the whole add, so plain.mp3 is not added either.
  SelectPc(*dialog, {"Rock", "plain.mp3"});
  Click(*dialog, ">");
  EXPECT_EQ(ui_.Messages(), std::vector<std::string>{"mp3 파일만 선택해 주세요."});
  EXPECT_EQ(dialog->BasketList()->topLevelItemCount(), 0);

  SelectPc(*dialog, {"Summer.Hits.mp3", "ninebytes.mp3"});
  Click(*dialog, ">");
  // A double click on an MP3 file adds the selection too; what is there is skipped.
  SelectPc(*dialog, {"Summer.Hits.mp3", "plain.mp3"});
  emit dialog->PcList()->itemDoubleClicked(
      dialog->PcList()->findItems("plain.mp3", Qt::MatchExactly).front(), 0);
  EXPECT_EQ(ui_.Messages().size(), 1u);

  const QTreeWidget* basket = dialog->BasketList();
  EXPECT_EQ(Column(basket, 0),
            (std::vector<std::string>{"Summer.Hits.mp3", "ninebytes.mp3", "plain.mp3"}));
  // Console names: Summer.Hits.mp3 becomes Summer.mp3, ninebytes.mp3 gets none, and plain.mp3
  // keeps its name.
  EXPECT_EQ(Column(basket, 1), (std::vector<std::string>{"Summer.mp3", "", "plain.mp3"}));
  // The path column holds the folder without PcFolder's trailing slash.
  EXPECT_EQ(Column(basket, 2), (std::vector<std::string>(3, pc_.Path().generic_string())));
  // Untagged files count with the tag they will get: 3128 + (500 + 128) + (2048 + 128) = 5932.
  EXPECT_EQ(dialog->TotalLabel()->text().toStdString(), std::to_string(3128 + 628 + 2176));
  // The state icons differ: ready, no name and no tag, no tag.
  const auto key = [basket](int row) { return basket->topLevelItem(row)->icon(0).cacheKey(); };
  EXPECT_NE(key(0), key(1));
  EXPECT_NE(key(0), key(2));
  EXPECT_NE(key(1), key(2));
}

TEST_F(Mp3BasketDialogTest, ChoosingARowShowsItsFieldsAndEmptySpaceDisablesThem) {
  const auto dialog = MakeDialog();
  SelectPc(*dialog, {"Summer.Hits.mp3", "plain.mp3"});
  Click(*dialog, ">");

  PressBasketRow(*dialog, 0);
  // The PC file edit shows the PC folder joined with the console name, not the PC file's own name.
  EXPECT_EQ(dialog->PcFileEdit()->text().toStdString(), PcFolder() + "Summer.mp3");
  EXPECT_EQ(dialog->ConsoleNameEdit()->text().toStdString(), "Summer");
  EXPECT_EQ(dialog->SizeEdit()->text().toStdString(), "3128");
  EXPECT_EQ(dialog->TitleEdit()->text().toStdString(), "Title");
  EXPECT_EQ(dialog->ArtistEdit()->text().toStdString(), "Artist");
  EXPECT_EQ(dialog->AlbumEdit()->text().toStdString(), "Album");
  EXPECT_EQ(dialog->YearEdit()->text().toStdString(), "1999");
  EXPECT_EQ(dialog->CommentEdit()->text().toStdString(), "Comment");
  EXPECT_EQ(dialog->GenreBox()->currentIndex(), 13);
  EXPECT_FALSE(dialog->TitleEdit()->isReadOnly());
  EXPECT_TRUE(dialog->Button("&Apply")->isEnabled());
  EXPECT_TRUE(dialog->Button("Copy ver.2 info")->isEnabled());

  // plain.mp3 has no tag, so its texts are empty and no genre is chosen (index -1).
  PressBasketRow(*dialog, 1);
  EXPECT_EQ(dialog->TitleEdit()->text().toStdString(), "");
  EXPECT_EQ(dialog->GenreBox()->currentIndex(), -1);

  // A press below the rows leaves the edits read-only and Apply disabled, yet the console name of
  // the last chosen row stays shown.
  PressBasketRow(*dialog, -1);
  EXPECT_TRUE(dialog->TitleEdit()->isReadOnly());
  EXPECT_FALSE(dialog->Button("&Apply")->isEnabled());
  EXPECT_EQ(dialog->ConsoleNameEdit()->text().toStdString(), "plain");
}

TEST_F(Mp3BasketDialogTest, EditsAreLimitedInBytes) {
  const auto dialog = MakeDialog();
  QLineEdit* name = dialog->ConsoleNameEdit();
  ASSERT_NE(name->validator(), nullptr);
  QString text = QString::fromUtf8("가나다라");  // 8 bytes in CP949
  int position = 0;
  EXPECT_EQ(name->validator()->validate(text, position), QValidator::Acceptable);
  // One more byte makes nine, past the name's eight-byte limit.
  text = QString::fromUtf8("가나다라a");
  EXPECT_EQ(name->validator()->validate(text, position), QValidator::Invalid);
  // A year of five characters is refused.
  text = QStringLiteral("12345");
  EXPECT_EQ(dialog->YearEdit()->validator()->validate(text, position), QValidator::Invalid);
  // 30 bytes are accepted in the title and 31 are refused in the artist, the ID3v1 field width;
  // the comment edit has no validator at all.
  text = QString(30, QLatin1Char('t'));
  EXPECT_EQ(dialog->TitleEdit()->validator()->validate(text, position), QValidator::Acceptable);
  text += QLatin1Char('t');
  EXPECT_EQ(dialog->ArtistEdit()->validator()->validate(text, position), QValidator::Invalid);
  EXPECT_EQ(dialog->CommentEdit()->validator(), nullptr);
}

TEST_F(Mp3BasketDialogTest, ApplyResetAndCopyPcFileNameChangeTheChosenRow) {
  const auto dialog = MakeDialog();
  SelectPc(*dialog, {"ninebytes.mp3", "plain.mp3"});
  Click(*dialog, ">");
  PressBasketRow(*dialog, 0);
  // ninebytes.mp3 starts without a console name.
  EXPECT_EQ(dialog->ConsoleNameEdit()->text().toStdString(), "");

  Click(*dialog, "&Apply");
  EXPECT_EQ(ui_.Messages().back(), "please type file name");
  // The copied name is cut to its first eight bytes, so ninebytes gives ninebyte.
  Click(*dialog, "copy PC file name");
  EXPECT_EQ(dialog->ConsoleNameEdit()->text().toStdString(), "ninebyte");
  // "plain" is the name of the other basket row, so Apply refuses it.
  dialog->ConsoleNameEdit()->setText("plain");
  Click(*dialog, "&Apply");
  EXPECT_EQ(ui_.Messages().back(), "same file already exists in list");

  dialog->ConsoleNameEdit()->setText("nine");
  // Trailing spaces are trimmed on Apply: "Nine  " is stored as "Nine".
  dialog->TitleEdit()->setText("Nine  ");
  dialog->ArtistEdit()->setText("Band");
  dialog->GenreBox()->setCurrentIndex(79);
  Click(*dialog, "&Apply");
  // Still two messages: this Apply succeeded without a message.
  EXPECT_EQ(ui_.Messages().size(), 2u);
  EXPECT_EQ(dialog->BasketList()->topLevelItem(0)->text(1).toStdString(), "nine.mp3");
  EXPECT_TRUE(dialog->BasketList()->topLevelItem(0)->isSelected());
  const TagFields& edited = dialog->Basket().Rows()[0].entry.edited;
  EXPECT_EQ(edited.state, 0);
  EXPECT_EQ(edited.title, "Nine");
  EXPECT_EQ(edited.genre, 79);
  // The icon of the applied, complete row; Reset must change it.
  const qint64 readyIcon = dialog->BasketList()->topLevelItem(0)->icon(0).cacheKey();

  // Reset returns the row to what it had on entry: no console name, no tag and no genre.
  Click(*dialog, "&Reset");
  EXPECT_EQ(dialog->BasketList()->topLevelItem(0)->text(1).toStdString(), "");
  EXPECT_EQ(dialog->ConsoleNameEdit()->text().toStdString(), "");
  EXPECT_EQ(dialog->TitleEdit()->text().toStdString(), "");
  EXPECT_EQ(dialog->GenreBox()->currentIndex(), -1);
  EXPECT_NE(dialog->BasketList()->topLevelItem(0)->icon(0).cacheKey(), readyIcon);
  EXPECT_EQ(ui_.UnusedScript(), 0u);
}

TEST_F(Mp3BasketDialogTest, RemovingEmptiesAndDisablesTheFields) {
  const auto dialog = MakeDialog();
  SelectPc(*dialog, {"Summer.Hits.mp3", "plain.mp3"});
  Click(*dialog, ">");
  // Row 1, plain.mp3, is chosen and then removed; the fields empty and lock, and the size shows 0.
  PressBasketRow(*dialog, 1);
  Click(*dialog, "<");
  EXPECT_EQ(Column(dialog->BasketList(), 0), std::vector<std::string>{"Summer.Hits.mp3"});
  // Only Summer.Hits.mp3's 3128 bytes remain in the total.
  EXPECT_EQ(dialog->TotalLabel()->text().toStdString(), "3128");
  EXPECT_EQ(dialog->ConsoleNameEdit()->text().toStdString(), "");
  EXPECT_EQ(dialog->SizeEdit()->text().toStdString(), "0");
  EXPECT_EQ(dialog->GenreBox()->currentIndex(), -1);
  EXPECT_TRUE(dialog->TitleEdit()->isReadOnly());

  // A double click on a basket row removes it too.
  emit dialog->BasketList()->itemDoubleClicked(dialog->BasketList()->topLevelItem(0), 0);
  EXPECT_EQ(dialog->BasketList()->topLevelItemCount(), 0);
  // The double click removed the last row, so the total drops to 0.
  EXPECT_EQ(dialog->TotalLabel()->text().toStdString(), "0");
}

TEST_F(Mp3BasketDialogTest, DroppedRowMovesAndTheChoiceFollowsIt) {
  // A third file makes the basket Summer.Hits.mp3, plain.mp3, third.mp3, so the move crosses other
  // rows.
  Mp3Builder().Audio(300, 5).WriteTo(pc_ / "third.mp3");
  const auto dialog = MakeDialog();
  SelectPc(*dialog, {"Summer.Hits.mp3", "plain.mp3", "third.mp3"});
  Click(*dialog, ">");
  PressBasketRow(*dialog, 2);
  ASSERT_EQ(dialog->BasketList()->topLevelItemCount(), 3);
  // Moves row 2 to position 0 directly through the drop handler; the chosen row goes with it.
  dialog->OnRowDropped(2, 0);
  EXPECT_EQ(Column(dialog->BasketList(), 0),
            (std::vector<std::string>{"third.mp3", "Summer.Hits.mp3", "plain.mp3"}));
  EXPECT_TRUE(dialog->BasketList()->topLevelItem(0)->isSelected());
  // Apply acts on the moved entry, not on what now stands at its old place.
  dialog->ConsoleNameEdit()->setText("moved");
  dialog->TitleEdit()->setText("T");
  dialog->ArtistEdit()->setText("A");
  Click(*dialog, "&Apply");
  // Only the moved row takes the new name; plain.mp3, now at row 2, keeps its own.
  EXPECT_EQ(Column(dialog->BasketList(), 1),
            (std::vector<std::string>{"moved.mp3", "Summer.mp3", "plain.mp3"}));
}

}  // namespace
}  // namespace zq::test
