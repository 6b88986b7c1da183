// The window and its dialogs as assistive technology reads them: every
// control named with its role, every field named by its label, and Tab
// reaching every control in order. The keys that stand for the mouse.
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>
#include <set>

#include "app/about_box.h"
#include "app/logo_button.h"
#include "app/mode_dialog.h"
#include "app/progress_window.h"
#include "app/replace_question_box.h"
#include "mp3/ui/cmp3_basket_dlg.h"
#include "packages/ui/uninstall_dlg.h"
#include "window_fixture.h"

namespace zq::test {
namespace {

using Seen = std::pair<QAccessible::Role, std::string>;

std::string NameOf(QObject* object) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
  return face == nullptr ? std::string("<none>") : face->text(QAccessible::Name).toStdString();
}

// The controls a person acts on or reads a value from.
bool IsControl(QAccessible::Role role) {
  // Roles outside this set, such as static text, are not treated as controls and need no name.
  static const std::set<QAccessible::Role> kControls = {
      QAccessible::PushButton, QAccessible::RadioButton,  QAccessible::CheckBox,
      QAccessible::ComboBox,   QAccessible::EditableText, QAccessible::List,
      QAccessible::Tree,       QAccessible::Table,        QAccessible::ProgressBar,
      QAccessible::Animation,  QAccessible::ButtonMenu,   QAccessible::ButtonDropDown,
      QAccessible::MenuBar,    QAccessible::ToolBar,      QAccessible::SpinBox};
  return kControls.count(role) != 0;
}

// Every shown widget of `window` that is a control, with its role and name.
std::vector<Seen> Controls(QWidget* window) {
  std::vector<Seen> seen;
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  // The window itself goes first, so it is checked like any child.
  widgets.prepend(window);
  for (QWidget* widget : widgets) {
    // Widgets hidden within the window are skipped, but the window itself is kept even before it
    // is shown.
    if (!widget->isVisibleTo(window) && widget != window) {
      continue;
    }
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (face != nullptr && IsControl(face->role())) {
      // A button with a menu is a button, whichever of its kinds Qt gives it.
      const QAccessible::Role role =
          face->role() == QAccessible::ButtonMenu || face->role() == QAccessible::ButtonDropDown
              ? QAccessible::PushButton
              : face->role();
      seen.emplace_back(role, face->text(QAccessible::Name).toStdString());
    }
  }
  return seen;
}

// Presses Tab from the first control until the focus comes round again:
// the names in the order reached, and whether each Tab-focusable control
// was reached.
struct Walk {
  std::vector<std::string> order;
  std::vector<std::string> unreached;
};
Walk TabWalk(QWidget* window) {
  // Showing and activating the window gives it focus, so focusWidget is where the Tab walk starts.
  window->show();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  QApplication::processEvents();
  QWidget* first = QApplication::focusWidget();
  Walk walk;
  std::set<QWidget*> reached;
  // The walk ends when focus comes back to the first widget or leaves the window (nullptr), and
  // after at most 60 steps in case focus cycles without returning.
  for (QWidget* at = first; at != nullptr && walk.order.size() < 60;) {
    reached.insert(at);
    walk.order.push_back(NameOf(at));
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // Tab is sent straight to the focused widget, and events are processed so that focusWidget
    // reflects the move before the next step.
    QCoreApplication::sendEvent(at, &tab);
    QApplication::processEvents();
    at = QApplication::focusWidget();
    if (at == first) {
      break;
    }
  }
  // Afterwards every widget that Tab should have reached but did not is reported by class name and
  // accessible name.
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    const auto* radio = qobject_cast<QRadioButton*>(widget);
    // Arrow keys, not Tab, move within a group of radio buttons.
    const bool inGroup = radio != nullptr && !radio->isChecked();
    // Widgets that are hidden, disabled, unchecked radio buttons, focus-proxied, already reached
    // or inside a QLineEdit are not expected on the walk.
    if ((widget->focusPolicy() & Qt::TabFocus) != 0 && widget->isVisibleTo(window) &&
        widget->isEnabled() && !inGroup && widget->focusProxy() == nullptr &&
        reached.count(widget) == 0 && qobject_cast<QLineEdit*>(widget->parentWidget()) == nullptr) {
      walk.unreached.push_back(widget->metaObject()->className() + std::string(" ") +
                               NameOf(widget));
    }
  }
  return walk;
}

std::vector<std::string> Unnamed(const std::vector<Seen>& controls) {
  std::vector<std::string> unnamed;
  for (const auto& [role, name] : controls) {
    // A menu bar may go unnamed; any other unnamed control is reported by its role number, so an
    // empty result means all are named.
    if (name.empty() && role != QAccessible::MenuBar) {
      unnamed.push_back(std::to_string(static_cast<int>(role)));
    }
  }
  return unnamed;
}

bool Has(const std::vector<Seen>& controls, QAccessible::Role role, const std::string& name) {
  // Role and name must both match.
  return std::find(controls.begin(), controls.end(), Seen{role, name}) != controls.end();
}

class Accessibility : public WindowFixture {};

TEST_F(Accessibility, MainWindowNamesEveryControlWithItsRole) {
  ASSERT_TRUE(Start());
  const std::vector<Seen> controls = Controls(frame.get());
  // The test compares against an empty list instead of a count, so a failure prints the roles of
  // the unnamed controls.
  EXPECT_EQ(Unnamed(controls), std::vector<std::string>{});
  const Seen expected[] = {
      {QAccessible::PushButton, "move up"}, {QAccessible::PushButton, "copy"},
      {QAccessible::PushButton, "paste"},   {QAccessible::PushButton, "delete"},
      {QAccessible::PushButton, "refresh"}, {QAccessible::PushButton, "new"},
      {QAccessible::PushButton, "view"},    {QAccessible::PushButton, "ZQ61"},
      {QAccessible::Tree, "folders"},       {QAccessible::Tree, "files"},
      {QAccessible::ToolBar, "toolbar"},
  };
  for (const Seen& item : expected) {
    EXPECT_TRUE(Has(controls, item.first, item.second)) << item.second;
  }
  // The view button's menu is hidden until it opens, so Controls skips it and its name is checked
  // here.
  EXPECT_EQ(frame->ViewDropDownMenu()->accessibleName().toStdString(), "view");
  // Tab goes between the two views; the menus (F10, Alt) and the keys reach
  // the rest.
  Tree().setFocus();
  // The walk starts from the folder tree, which was focused just before.
  const Walk walk = TabWalk(frame.get());
  EXPECT_EQ(walk.order, (std::vector<std::string>{"folders", "files"}));
  // No other Tab-focusable control may be left off the walk.
  EXPECT_EQ(walk.unreached, std::vector<std::string>{});
}

TEST_F(Accessibility, DialogsNameTheirControlsAndTabReachesEach) {
  ASSERT_TRUE(Start());
  ModeFlag flag;
  ReplaceQuestion question{"A.TXT", "zq:\\GAME\\", true, {}, {}};
  // Each case gives a factory for the dialog, the names Tab must reach in order, and controls that
  // must appear with a given role and name.
  const struct {
    const char* what;
    std::function<std::unique_ptr<QWidget>()> make;
    std::vector<std::string> order;
    std::vector<Seen> named;
  } cases[] = {
      {"mode",
       [&] { return std::make_unique<ModeDialog>(flag); },
       {"ZQ mode", "OK", "Cancel"},
       {{QAccessible::RadioButton, "normal mode"}}},
      {"progress",
       [&] {
         auto window = std::make_unique<ProgressWindow>();
         window->SetAnimation(1);
         window->SetStoppable(true);
         return window;
       },
       {"Stop"},
       {{QAccessible::Animation, "copying animation"}, {QAccessible::ProgressBar, "progress"}}},
      {"about", [&] { return std::make_unique<AboutBox>(); }, {"OK"}, {}},
      {"uninstall",
       [&] {
         return std::make_unique<CUninstallDlg>(std::vector<std::string>{"BETA.ZXE"},
                                                ProgramAction::Uninstall, operations, pc.Path());
       },
       {"uninstall", "OK", "Cancel"},
       {{QAccessible::List, "uninstall"}}},
      {"replace",
       [&] { return std::make_unique<ReplaceQuestionBox>(question, nullptr); },
       {"Skip", "Replace all", "Skip all", "Stop", "Replace"},
       {}},
      {"basket",
       [&] {
         return std::make_unique<CMp3BasketDlg>(ui, settings, operations, "/prog/", 1 << 20,
                                                "zq:\\mp3\\");
       },
       // The tag's buttons and the genre wait for a chosen row.
       {"set this folder as default", "My Computer", "My Computer", "add to basket",
        "remove from basket", "MP3 file list", "MP3 file list", "file name(PC)", "file name(ZQ)",
        "size", "Title", "Artist", "Album", "Year", "Comment", "Send", "Close"},
       {{QAccessible::PushButton, "add to basket"},
        {QAccessible::PushButton, "remove from basket"},
        {QAccessible::EditableText, "Title"},
        {QAccessible::EditableText, "file name(ZQ)"},
        {QAccessible::ComboBox, "Genre"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<QWidget> window = c.make();
    // TabWalk shows and activates the dialog; it is hidden again at the end of the case before the
    // next dialog is made.
    const Walk walk = TabWalk(window.get());
    const std::vector<Seen> controls = Controls(window.get());
    EXPECT_EQ(Unnamed(controls), std::vector<std::string>{});
    for (const Seen& item : c.named) {
      EXPECT_TRUE(Has(controls, item.first, item.second)) << item.second;
    }
    // A case with an empty order only checks names and reachability.
    if (!c.order.empty()) {
      EXPECT_EQ(walk.order, c.order);
    }
    EXPECT_EQ(walk.unreached, std::vector<std::string>{});
    window->hide();
  }
}

// F2 renames in place; the card's folders say why they cannot be.
TEST_F(Accessibility, F2RenamesTheSelectedItem) {
  ASSERT_TRUE(Start());
  // Rename must be bound to F2.
  EXPECT_EQ(frame->Action(CMainFrame::kRename)->shortcut(), QKeySequence(Qt::Key_F2));
  List().NavigateTo(PcFolder());
  Select({"SONG.MP3"});
  // F2 opens an in-place editor, found as a QLineEdit child of the active view.
  PressKey(List().ActiveView(), Qt::Key_F2);
  auto* editor = List().ActiveView()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("tune.mp3");
  // Return commits the edit, which renames the file on disk and in the list.
  PressKey(editor, Qt::Key_Return);
  EXPECT_TRUE(std::filesystem::exists(pc / "tune.mp3"));
  EXPECT_FALSE(std::filesystem::exists(pc / "SONG.MP3"));
  EXPECT_TRUE(Contains(Names(), "tune.mp3"));

  // A folder on the card cannot be renamed, so F2 logs a message naming the folder instead of
  // opening an editor.
  List().NavigateTo("zq:\\GAME\\");
  Select({"RACE"});
  // The log is cleared first, so only the F2 message is compared.
  ui.ClearLog();
  PressKey(List().ActiveView(), Qt::Key_F2);
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{
                               "folders in SMC cannot be renamed: ZQ61 has no command for it\n"
                               "folder name : zq:\\GAME\\RACE"}));
  // A file on the card can be renamed, and the change shows in the emulated card folder.
  Select({"RACE.ZXE"});
  PressKey(List().ActiveView(), Qt::Key_F2);
  editor = List().ActiveView()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("FAST.ZXE");
  PressKey(editor, Qt::Key_Return);
  EXPECT_TRUE(std::filesystem::exists(console.CardDir() / "GAME" / "FAST.ZXE"));
  EXPECT_FALSE(std::filesystem::exists(console.CardDir() / "GAME" / "RACE.ZXE"));
}

// The context menu's key opens the list's menu at its current row, with Rename.
TEST_F(Accessibility, ContextMenuKeyOpensTheListsMenu) {
  ASSERT_TRUE(Start());
  List().NavigateTo(PcFolder());
  Select({"SONG.MP3"});
  std::vector<std::string> entries;
  // The zero-delay timer fires once events run after the key press. It reads the entries of the
  // popup open at that moment, skipping entries without text such as separators, and then closes
  // the menu.
  QTimer::singleShot(0, [&entries] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* action : menu->actions()) {
        if (!action->text().isEmpty()) {
          entries.push_back(action->text().toStdString());
        }
      }
      menu->close();
    }
  });
  PressKey(List().ActiveView(), Qt::Key_Menu);
  // Entry texts keep their & mnemonic markers as Qt stores them.
  EXPECT_TRUE(Contains(entries, "Re&name"));
  EXPECT_TRUE(Contains(entries, "&Delete"));
}

}  // namespace
}  // namespace zq::test
