// The window and every dialog in English and in Korean: each text fits the
// control it stands in (labels, buttons, group titles, the list's headings,
// the toolbar) and no text of ours is left in English under Korean. With
// ZQ61_SCREENS_DIR set, a picture of each is saved there
// (<language>-<name>.png; scripts/screens makes them at 100 % and 200 %).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <functional>

#include "app/about_box.h"
#include "app/mode_dialog.h"
#include "app/progress_window.h"
#include "app/qt_user_interface.h"
#include "app/rules/mode_flag.h"
#include "app/rules/startup_steps.h"
#include "app/window_language.h"
#include "mp3/ui/cmp3_basket_dlg.h"
#include "mp3/ui/genre_combo.h"
#include "operations/copy_texts.h"
#include "operations/operation_texts.h"
#include "operations/status_messages.h"
#include "packages/ui/uninstall_dlg.h"
#include "packages/uninstall.h"
#include "texts/translate.h"
#include "views/rules/selection_rules.h"
#include "window_fixture.h"

namespace zq::test {
namespace {

// The widths a text needs, one per line, in the control's font.
int WidestLine(const QWidget& widget, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split('\n')) {
    widest = std::max(widest, widget.fontMetrics().horizontalAdvance(line));
  }
  return widest;
}

// What is cut in `top`: each control whose text is wider than the room it
// has, named by its text.
std::vector<std::string> CutTexts(QWidget& top) {
  std::vector<std::string> cut;
  const auto note = [&cut](const QString& text) { cut.push_back(text.toStdString()); };
  for (QLabel* label : top.findChildren<QLabel*>()) {
    if (label->isVisible() && !label->wordWrap() && label->textFormat() != Qt::RichText &&
        WidestLine(*label, label->text()) > label->contentsRect().width()) {
      note(label->text());
    }
  }
  for (QAbstractButton* button : top.findChildren<QAbstractButton*>()) {
    // A button's face keeps a few pixels of frame either side of its text.
    constexpr int kFrame = 4;
    if (button->isVisible() && !button->text().isEmpty() &&
        WidestLine(*button, QString(button->text()).remove('&')) + 2 * kFrame > button->width()) {
      note(button->text());
    }
  }
  for (QGroupBox* group : top.findChildren<QGroupBox*>()) {
    if (group->isVisible() && WidestLine(*group, group->title()) > group->width()) {
      note(group->title());
    }
  }
  for (QHeaderView* header : top.findChildren<QHeaderView*>()) {
    if (!header->isVisible() || header->orientation() != Qt::Horizontal) {
      continue;
    }
    for (int section = 0; section < header->count(); ++section) {
      const QString heading = header->model()->headerData(section, Qt::Horizontal).toString();
      if (!header->isSectionHidden(section) &&
          WidestLine(*header, heading) > header->sectionSize(section)) {
        note(heading);
      }
    }
  }
  return cut;
}

// Words of ours a Korean window must not show: two Latin words in a row
// with no Hangul beside them, once names (ZQ61, MP3, PC...) are taken out.
// The person's files and the card's names are single words.
bool LooksEnglish(const QString& text) {
  QString rest = text;
  for (const char* name : {"ZQ61", "PC-Link", "Host", "MP3", "SMC", "PC", "ZQ", "KB", "ID3", "USB",
                           "ver.2", "GPL", "GNU", "General Public License", "&"}) {
    rest.remove(QString::fromUtf8(name));
  }
  for (const QChar c : rest) {
    if (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3) {
      return false;
    }
  }
  static const QRegularExpression kTwoWords(QStringLiteral("[A-Za-z]{2,} [A-Za-z]{2,}"));
  return kTwoWords.match(rest).hasMatch();
}

std::vector<std::string> EnglishTexts(QWidget& top) {
  std::vector<std::string> english;
  const auto check = [&english](const QString& text) {
    if (LooksEnglish(text)) {
      english.push_back(text.toStdString());
    }
  };
  check(top.windowTitle());
  for (QLabel* label : top.findChildren<QLabel*>()) {
    check(label->text());
  }
  // Qt's own buttons too: one word each, which the rule above lets pass.
  for (QAbstractButton* button : top.findChildren<QAbstractButton*>()) {
    check(button->text());
    const QString word = QString(button->text()).remove('&');
    if (word == "OK" || word == "Cancel" || word == "Yes" || word == "No") {
      english.push_back(word.toStdString());
    }
  }
  for (QGroupBox* group : top.findChildren<QGroupBox*>()) {
    check(group->title());
  }
  return english;
}

struct Language {
  zq::Language language;
  const char* code;
};

class Screens : public WindowFixture, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    UseWindowLanguage(GetParam().language);
  }
  void TearDown() override { UseWindowLanguage(zq::Language::kEnglish); }

  // Checks `widget` as it is shown now and keeps its picture when asked to.
  void Look(QWidget& widget, const char* name) {
    // A window manager places and sizes a new window a moment after it is
    // shown: the texts are measured once it has.
    Pump(150);
    EXPECT_EQ(CutTexts(widget), std::vector<std::string>()) << name;
    if (GetParam().language == zq::Language::kKorean) {
      EXPECT_EQ(EnglishTexts(widget), std::vector<std::string>()) << name;
    }
    const QString folder = qEnvironmentVariable("ZQ61_SCREENS_DIR");
    if (!folder.isEmpty()) {
      const QString file = QString("%1/%2-%3.png").arg(folder, GetParam().code, name);
      EXPECT_TRUE(widget.grab().save(file)) << file.toStdString();
    }
  }

  // Shows a modal box of the window's interface, looks at it and closes it.
  void LookAtBox(const char* name, const std::function<void()>& show) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(box, nullptr) << name;
      Look(*box, name);
      seen = true;
      box->close();
    });
    show();
    EXPECT_TRUE(seen) << name;
  }
};

TEST_P(Screens, EveryWindowFitsItsTexts) {
  ASSERT_TRUE(Start());
  frame->resize(frame->sizeHint().expandedTo(QSize(800, 560)));
  frame->List()->NavigateTo("zq:\\GAME\\");
  Look(*frame, "main-window");

  AboutBox about(frame.get());
  about.show();
  Look(about, "about");

  ModeFlag flag;
  ModeDialog mode(flag, frame.get());
  mode.show();
  Look(mode, "mode");

  settings.SetString("PATH", "MP3", PcFolder());
  CMp3BasketDlg basket(ui, settings, operations, "/prog/", 1 << 20, "zq:\\mp3\\", frame.get());
  basket.SetVolumes({"/zq-no-such-volume"});
  basket.show();
  Look(basket, "mp3-basket");
  // The genres as the console names them in the window's language.
  const auto* genres = basket.findChild<GenreCombo*>();
  ASSERT_NE(genres, nullptr);
  EXPECT_EQ(genres->itemText(0).toStdString(),
            GetParam().language == zq::Language::kKorean ? "블루스" : "Blues");

  CUninstallDlg uninstall({"RACE.ZXE", "TETRIS.ZXE"}, ProgramAction::Uninstall, operations,
                          "/prog/", frame.get());
  uninstall.show();
  Look(uninstall, "uninstall");

  ProgressWindow progress(frame.get());
  QtUserInterface window(progress);
  window.SetWindow(frame.get());
  window.SetProgressCaption(text::kCopyingCaption);
  window.SetProgressLine(FillText(text::kCopyingLine, "zq:\\GAME\\RACE\\LEVEL1.DAT"));
  window.SetByteCounter(ByteCounter(512, 1023));
  window.SetProgressRange(1023);
  window.SetProgressPosition(512);
  window.SetJobProgress(JobProgress{5, 12000, 2, 3000});
  window.ShowProgress();
  Look(progress, "progress");
  window.HideProgress();

  LookAtBox("connect-prompt", [&] { window.ShowMessage(std::string(kConnectPrompt)); });
  LookAtBox("message", [&] {
    window.ShowMessage(NamedError(text::kTooLongFileName, text::kFileNameLabel, "LONGNAME1.TXT"));
  });
  LookAtBox("remove-question", [&] {
    window.AskBeforeDestroying(Tr("do you want to remove?"), RemovalDetail({"RACE.ZXE"}));
  });
  LookAtBox("format-question", [&] {
    window.AskBeforeDestroying(Tr("do you want to format?"), std::string(kFormatDetail));
  });
  LookAtBox("replace-question", [&] {
    window.AskReplace({"LEVEL1.DAT",
                       "zq:\\GAME\\RACE",
                       true,
                       {1023, "2026-12-01 10:00"},
                       {2048, "2026-12-13 09:30"}});
  });
  LookAtBox("merge-question", [&] {
    window.AskMergeFolder(NamedError(text::kSameFolderExists, text::kFolderNameLabel, "zq:\\GAME"));
  });
}

INSTANTIATE_TEST_SUITE_P(Languages, Screens,
                         ::testing::Values(Language{zq::Language::kEnglish, "en"},
                                           Language{zq::Language::kKorean, "ko"}),
                         [](const auto& language) { return std::string(language.param.code); });

}  // namespace
}  // namespace zq::test
