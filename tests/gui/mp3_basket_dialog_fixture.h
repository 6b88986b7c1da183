// The MP3 basket dialog's tests: the dialog on a PC folder of generated MP3
// files, with the in-process console behind the device operations.
#pragma once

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

#include "mp3/ui/cmp3_basket_dlg.h"
#include "mp3/ui/mp3_basket_command.h"
#include "operations/device_operations.h"
#include "support/emulated_console.h"
#include "support/fake_user_interface.h"
#include "support/memory_settings.h"
#include "support/mp3_builder.h"
#include "support/temp_dir.h"

namespace zq::test {

namespace fs = std::filesystem;

// Reads one column of the top-level rows, top to bottom, so a whole list can be compared with a
// vector of expected texts; child rows are not visited.
inline std::vector<std::string> Column(const QTreeWidget* list, int column) {
  std::vector<std::string> texts;
  for (int row = 0; row < list->topLevelItemCount(); ++row) {
    texts.push_back(list->topLevelItem(row)->text(column).toStdString());
  }
  return texts;
}

// Collects the header text of every column, in column order, for checking the lists' layout.
inline std::vector<std::string> Headers(const QTreeWidget* list) {
  std::vector<std::string> texts;
  for (int column = 0; column < list->columnCount(); ++column) {
    texts.push_back(list->headerItem()->text(column).toStdString());
  }
  return texts;
}

// The basket dialog on a PC folder of generated MP3 files, with the
// in-process console behind the device operations.
class Mp3BasketDialogTest : public ::testing::Test {
 protected:
  // Members initialize in their declaration order, so console_ must stay above link_, and link_
  // and ui_ above ops_, which is handed both.
  Mp3BasketDialogTest() : link_(console_.Connected()), ops_(*link_, ui_) {
    // 3000 audio bytes plus a 128-byte ID3v1 tag with genre 13 make the 3128 bytes the tests
    // expect for this file.
    Mp3Builder()
        .Audio(3000, 1)
        .Id3v1({"Title", "Artist", "Album", "1999", "Comment", 13})
        .WriteTo(pc_ / "Summer.Hits.mp3");
    // plain.mp3 and ninebytes.mp3 carry no tag, with 2048 and 500 bytes of audio.
    Mp3Builder().Audio(2048, 2).WriteTo(pc_ / "plain.mp3");
    Mp3Builder().Audio(500, 3).WriteTo(pc_ / "ninebytes.mp3");
    // Audio content under a .txt name; the PC list leaves it out, so files are picked by their
    // extension rather than their content.
    Mp3Builder().Audio(10, 4).WriteTo(pc_ / "notes.txt");
    fs::create_directories(pc_ / "Rock");
    // The dialog opens on the folder stored under PATH/MP3.
    settings_.SetString("PATH", "MP3", PcFolder());
  }

  // Forward slashes and a trailing slash, the form the dialog's PC folder edit shows.
  std::string PcFolder() const { return pc_.Path().generic_string() + "/"; }

  // smcFree is the card's free space in bytes, 1 << 20 = 1048576 by default; the volume list is
  // replaced by one that cannot exist, which shows as the last PC row, and pending events are
  // processed so the lists are filled before a test reads them.
  std::unique_ptr<CMp3BasketDlg> MakeDialog(std::int64_t smcFree = 1 << 20) {
    auto dialog =
        std::make_unique<CMp3BasketDlg>(ui_, settings_, ops_, "/prog/", smcFree, "zq:\\mp3\\");
    dialog->SetVolumes({"/zq-no-such-volume"});
    dialog->show();
    QApplication::processEvents();
    return dialog;
  }

  // Selects the PC rows of these names only.
  static void SelectPc(CMp3BasketDlg& dialog, const std::vector<std::string>& names) {
    QTreeWidget* list = dialog.PcList();
    list->clearSelection();
    for (const std::string& name : names) {
      // Each name must match exactly one row in column 0; a failed ASSERT returns from this helper
      // only.
      const auto found = list->findItems(QString::fromStdString(name), Qt::MatchExactly, 0);
      ASSERT_EQ(found.size(), 1) << name;
      found.front()->setSelected(true);
    }
  }

  // A left-button press on a basket row (-1: below the last row), as the mouse gives it.
  static void PressBasketRow(CMp3BasketDlg& dialog, int row) {
    QTreeWidget* list = dialog.BasketList();
    // Three pixels above the viewport's bottom, where no row stands while the basket is short.
    QPoint point(5, list->viewport()->height() - 3);
    if (row >= 0) {
      point = list->visualItemRect(list->topLevelItem(row)).center();
    }
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(point),
                      list->viewport()->mapToGlobal(QPointF(point)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    // The release reports no button still held, as a real one does.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(point),
                        list->viewport()->mapToGlobal(QPointF(point)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &release);
  }

  static void Click(CMp3BasketDlg& dialog, const char* button) {
    QPushButton* found = dialog.Button(QString::fromUtf8(button));
    ASSERT_NE(found, nullptr) << button;
    found->click();
  }

  // The card's file in MP3, found ignoring case as the console does.
  fs::path CardMp3(const std::string& name) const {
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    const auto lower = [](std::string text) {
      std::transform(text.begin(), text.end(), text.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      return text;
    };
    // Walks the whole card and returns an empty path when no file matches, which the tests check
    // with empty().
    for (const auto& item : fs::recursive_directory_iterator(console_.CardDir())) {
      const std::string relative = fs::relative(item.path(), console_.CardDir()).generic_string();
      if (item.is_regular_file() && lower(relative) == lower("mp3/" + name)) {
        return item.path();
      }
    }
    return {};
  }

  EmulatedConsole console_;
  std::unique_ptr<LinkSession> link_;
  FakeUserInterface ui_;
  DeviceOperations ops_;
  MemorySettings settings_;
  TempDir pc_{"zq-basket-dlg"};
};

}  // namespace zq::test
