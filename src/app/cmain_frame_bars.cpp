// The frame's menus, toolbar and status bar: every command with its text,
// prompt and tool tip, built once when the frame is made.
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "app/about_box.h"
#include "app/cmain_frame.h"
#include "app/rules/language_setting.h"
#include "operations/rename_item.h"
#include "texts/translate.h"
#include "views/czq61_view.h"
#include "views/view_icons.h"

namespace zq {

namespace {

// The toolbar's buttons: command, picture and the text under it.
struct ToolButton {
  // Zero marks a separator row: BuildToolBar adds a separator for it and never reads its image or
  // text, which are null there.
  int id;
  // Base name of the picture under "toolbar/"; a "_hot" variant of the same name supplies the
  // active state.
  const char* image;
  // Marked with Msg only; it is translated with Tr when the toolbar is built and serves as both
  // label and tool tip.
  const char* text;
};

// The order here is the order on the toolbar. The view entry gets no handler of its own: its
// button only opens the style drop-down.
constexpr ToolButton kToolButtons[] = {{CMainFrame::kMoveUp, "move_up", Msg("move up")},
                                       {0, nullptr, nullptr},
                                       {CMainFrame::kToolCopy, "copy", Msg("copy")},
                                       {CMainFrame::kToolPaste, "paste", Msg("paste")},
                                       {0, nullptr, nullptr},
                                       {CMainFrame::kToolDelete, "delete", Msg("delete")},
                                       {CMainFrame::kToolRefresh, "refresh", Msg("refresh")},
                                       {CMainFrame::kToolView, "view", Msg("view")},
                                       {CMainFrame::kToolNew, "new", Msg("new")}};

}  // namespace

// The action belongs to the frame. A two-line prompt is split so that "create empty folder\ncreate
// folder" gives the status tip "create empty folder" and the tool tip "create folder"; a one-line
// prompt serves as both. With an empty prompt, neither tip is set.
QAction* CMainFrame::AddCommand(QMenu* menu, int id, const QString& text, const QString& prompt) {
  auto* action = new QAction(text, this);
  if (!prompt.isEmpty()) {
    action->setStatusTip(prompt.section('\n', 0, 0));
    // section('\n', 1) keeps everything after the first line break, so extra lines stay in the
    // tool tip.
    action->setToolTip(prompt.contains('\n') ? prompt.section('\n', 1) : prompt);
  }
  // Toolbar commands pass no menu: their action lives only on the toolbar, yet it is still stored
  // under its id.
  if (menu != nullptr) {
    menu->addAction(action);
  }
  actions_[id] = action;
  return action;
}
// Creates viewDropDown_, which BuildToolBar attaches to the view button, so this must run before
// BuildToolBar.
void CMainFrame::BuildMenus() {
  QMenu* file = menuBar()->addMenu(Tr("&File"));
  connect(AddCommand(file, kNewFolder, Tr("&New Folder"), Tr("create empty folder\ncreate folder")),
          &QAction::triggered, this, [this] { list_->OnNewFolder(); });
  connect(AddCommand(file, kDelete, Tr("&Delete"), Tr("delete file or folder\ndelete")),
          &QAction::triggered, this, [this] { list_->OnDelete(); });
  connect(AddCommand(file, kFormat, Tr("&Format")), &QAction::triggered, this,
          &CMainFrame::OnFormat);
  file->addSeparator();
  // The hook is read from commands_ when the entry is triggered, not now, so hooks filled in after
  // the menus are built still take effect.
  connect(AddCommand(file, kInstall, Tr("&Install")), &QAction::triggered, this,
          [this] { RunHook(commands_.onInstall); });
  connect(AddCommand(file, kUninstall, Tr("&Uninstall")), &QAction::triggered, this,
          [this] { RunHook(commands_.onUninstall); });
  connect(AddCommand(file, kBackUp, Tr("&Back Up")), &QAction::triggered, this,
          [this] { RunHook(commands_.onBackUp); });
  connect(AddCommand(file, kPatch, Tr("&Patch")), &QAction::triggered, this,
          [this] { RunHook(commands_.onPatch); });
  file->addSeparator();
  connect(AddCommand(file, kProperties, Tr("P&roperties"), Tr("show information\nshow info")),
          &QAction::triggered, this, [this] { operations_.ShowDiskInfo(); });
  file->addSeparator();
  connect(AddCommand(file, kClose, Tr("&Close"), Tr("terminate application\nexit")),
          &QAction::triggered, this, &QWidget::close);

  QMenu* edit = menuBar()->addMenu(Tr("&Edit"));
  connect(AddCommand(edit, kCopy, Tr("&Copy"), Tr("copy selected item into clipboard\ncopy")),
          &QAction::triggered, this, [this] { list_->OnCopy(); });
  connect(AddCommand(edit, kPaste, Tr("&Paste")), &QAction::triggered, this,
          [this] { list_->OnPaste(); });
  edit->addSeparator();
  // These two texts come from named constants and are converted from UTF-8, unlike the literal
  // menu texts around them.
  connect(AddCommand(edit, kRename, QString::fromUtf8(Tr(text::kRenameCommand)),
                     QString::fromUtf8(Tr(text::kRenamePrompt))),
          &QAction::triggered, this, [this] { list_->OnRename(); });

  QMenu* view = menuBar()->addMenu(Tr("&View"));
  QAction* toolbars =
      AddCommand(view, kToolbars, Tr("&Toolbars"), Tr("show or hide toolbar\nshow/hide toolbar"));
  toolbars->setCheckable(true);
  // Checked before the handler is connected, so this initial state does not fire toggled. Later
  // changes, by click or by code, show or hide the toolbar.
  toolbars->setChecked(true);
  connect(toolbars, &QAction::toggled, this, [this](bool on) { toolbar_->setVisible(on); });
  QAction* statusBarItem = AddCommand(view, kStatusBar, Tr("Status &Bar"),
                                      Tr("show or hide statusbar\nshow/hide statusbar"));
  statusBarItem->setCheckable(true);
  statusBarItem->setChecked(true);
  connect(statusBarItem, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
  view->addSeparator();
  // One row per view style: the command id, its menu text and the style value handed to
  // SetStyleAndCheck.
  const struct {
    int id;
    const char* text;
    int style;
  } styles[] = {{kLargeIcons, Msg("Lar&ge Icons"), CZQ61View::kLargeIcons},
                {kSmallIcons, Msg("S&mall Icons"), CZQ61View::kSmallIcons},
                {kList, Msg("&List"), CZQ61View::kList},
                {kDetails, Msg("&Details"), CZQ61View::kDetails}};
  for (const auto& entry : styles) {
    QAction* action = AddCommand(view, entry.id, Tr(entry.text));
    // These actions are not placed in an action group, so Qt does not make their checks exclusive
    // by itself.
    action->setCheckable(true);
    connect(action, &QAction::triggered, this,
            [this, style = entry.style] { SetStyleAndCheck(style); });
  }
  view->addSeparator();
  QMenu* arrange = view->addMenu(Tr("Arrange &Icons"));
  const struct {
    int id;
    const char* text;
    int column;
  } arrangeEntries[] = {{kByName, Msg("by &Name"), 0},
                        {kByType, Msg("by &Type"), 2},
                        {kBySize, Msg("by Si&ze"), 1},
                        {kByDate, Msg("by &Date"), 3}};
  for (const auto& entry : arrangeEntries) {
    connect(AddCommand(arrange, entry.id, Tr(entry.text)), &QAction::triggered, this,
            [this, column = entry.column] { Arrange(column); });
  }
  view->addSeparator();
  connect(AddCommand(view, kRefresh, Tr("&Refresh")), &QAction::triggered, this,
          [this] { list_->OnRefresh(); });

  QMenu* configuration = menuBar()->addMenu(Tr("&Configuration"));
  connect(AddCommand(configuration, kMode, Tr("&Mode")), &QAction::triggered, this,
          &CMainFrame::OnMode);
  // The window's language: the system's, or one chosen here for the next
  // start. Each language is named in its own words.
  QMenu* languages = configuration->addMenu(Tr("&Language"));
  languages->setObjectName("languageMenu");
  // A QActionGroup is exclusive by default, so checking one language unchecks the others.
  auto* languageGroup = new QActionGroup(languages);
  // An empty optional stands for the system language.
  const std::optional<Language> chosen = LanguageSetting(settings_);
  const struct {
    std::optional<Language> language;
    const char* text;
  } languageEntries[] = {{std::nullopt, Msg("&System language")},
                         {Language::kEnglish, "&English"},
                         {Language::kKorean, "한국어(&K)"}};
  for (const auto& entry : languageEntries) {
    QAction* action = languages->addAction(Tr(entry.text));
    action->setCheckable(true);
    // Comparing optionals makes an empty choice equal to the nullopt entry, so with nothing saved
    // "System language" is the one checked.
    action->setChecked(entry.language == chosen);
    languageGroup->addAction(action);
    // Choosing a language only saves it and says so; the current window's texts are not changed.
    connect(action, &QAction::triggered, this, [this, language = entry.language] {
      SetLanguageSetting(settings_, language);
      ui_.ShowMessage(Msg("the window speaks the chosen language from its next start"));
    });
  }
  QMenu* specific = menuBar()->addMenu(Tr("&ZQ61 Specific"));
  connect(AddCommand(specific, kMp3Basket, Tr("&MP3 Basket"), Tr("execute MP3 basket")),
          &QAction::triggered, this, [this] { RunHook(commands_.onMp3Basket); });
  QMenu* help = menuBar()->addMenu(Tr("&Help"));
  connect(AddCommand(help, kAbout, Tr("&About ZQ61 PC-Link Host"),
                     Tr("show application information\nshow info")),
          &QAction::triggered, this, [this] {
            // The about box lives on the stack and is destroyed as soon as its modal loop returns.
            AboutBox about(this);
            about.exec();
          });

  // The view button's drop-down menu.
  viewDropDown_ = new QMenu(this);
  // Same four styles as the View menu, but with their own ids, so these actions are separate from
  // the menu's and are stored apart.
  const struct {
    int id;
    const char* text;
    int style;
  } dropEntries[] = {{kDropLargeIcons, Msg("Lar&ge Icons"), CZQ61View::kLargeIcons},
                     {kDropSmallIcons, Msg("S&mall Icons"), CZQ61View::kSmallIcons},
                     {kDropList, Msg("&List"), CZQ61View::kList},
                     {kDropDetails, Msg("&Details"), CZQ61View::kDetails}};
  for (const auto& entry : dropEntries) {
    QAction* action = AddCommand(viewDropDown_, entry.id, Tr(entry.text));
    action->setCheckable(true);
    connect(action, &QAction::triggered, this,
            [this, style = entry.style] { SetStyleAndCheck(style); });
  }
  // The check marks are refreshed just before the drop-down opens, so they follow the current
  // style.
  connect(viewDropDown_, &QMenu::aboutToShow, this, &CMainFrame::UpdateCheckMarks);
}

void CMainFrame::BuildToolBar() {
  // QMainWindow::saveState and restoreState identify a toolbar by its object name.
  toolbar_ = addToolBar("toolbar");
  toolbar_->setObjectName("toolbar");
  toolbar_->setMovable(true);
  toolbar_->setIconSize(QSize(20, 20));
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  for (const auto& button : kToolButtons) {
    if (button.id == 0) {
      toolbar_->addSeparator();
      continue;
    }
    QIcon icon;
    // The normal picture and the "_hot" one, used while the button is active.
    AddProgramPicture(icon, QString("toolbar/%1").arg(button.image), QIcon::Normal);
    AddProgramPicture(icon, QString("toolbar/%1_hot").arg(button.image), QIcon::Active);
    // Toolbar ids differ from the menu ids (kToolCopy and kCopy), so each is a separate action
    // with its own handler.
    QAction* action = AddCommand(nullptr, button.id, Tr(button.text));
    action->setIcon(icon);
    // AddCommand was given no prompt, so the tool tip is set here to the button's text.
    action->setToolTip(Tr(button.text));
    toolbar_->addAction(action);
    if (QWidget* widget = toolbar_->widgetForAction(action)) {
      // Gives every button at least the same size, so short and long labels line up.
      widget->setMinimumSize(55, 40);
    }
  }
  // The handlers are connected after the loop, looking each action up by the id it was stored
  // under.
  connect(Action(kMoveUp), &QAction::triggered, this, &CMainFrame::MoveUp);
  connect(Action(kToolCopy), &QAction::triggered, this, [this] { list_->OnCopy(); });
  connect(Action(kToolPaste), &QAction::triggered, this, [this] { list_->OnPaste(); });
  connect(Action(kToolDelete), &QAction::triggered, this, [this] { list_->OnDelete(); });
  connect(Action(kToolRefresh), &QAction::triggered, this, [this] { list_->OnRefresh(); });
  connect(Action(kToolNew), &QAction::triggered, this, [this] { list_->OnNewFolder(); });
  // The "view" button does nothing itself; its arrow opens the four styles.
  Action(kToolView)->setMenu(viewDropDown_);
  // qobject_cast yields null if the widget is not a QToolButton; only a real button gets the split
  // popup mode.
  viewButton_ = qobject_cast<QToolButton*>(toolbar_->widgetForAction(Action(kToolView)));
  if (viewButton_ != nullptr) {
    // The button is split in two: its main part does nothing, and its arrow opens the drop-down.
    viewButton_->setPopupMode(QToolButton::MenuButtonPopup);
  }
}

void CMainFrame::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  statePane_ = new QLabel(Tr("ready"));
  // Stretch 1 lets the state pane take the bar's spare width.
  bar->addWidget(statePane_, 1);
  diskPane_ = new QLabel;
  // Wide enough for 24 letters 'M' in the pane's font plus 50 pixels.
  diskPane_->setMinimumWidth(diskPane_->fontMetrics().horizontalAdvance(QString(24, 'M')) + 50);
  bar->addPermanentWidget(diskPane_);
  capPane_ = new QLabel("CAP");
  numPane_ = new QLabel("NUM");
  scrlPane_ = new QLabel("SCRL");
  // Permanent widgets sit at the right, in order: disk pane, CAP, NUM, SCRL.
  for (QLabel* pane : {capPane_, numPane_, scrlPane_}) {
    pane->setEnabled(false);  // unlit until the platform tells the key's state
    bar->addPermanentWidget(pane);
  }
}

QMenu* CMainFrame::ViewDropDownMenu() {
  // The check marks are refreshed before the menu is handed out, as they are when the menu is
  // about to show.
  UpdateCheckMarks();
  return viewDropDown_;
}
}  // namespace zq
