/*
 * Runs a parsed script against the live window. StartFromFile reads and parses the file and makes
 * the run as a child of the frame. The constructor queues WaitForConsole, which polls every 100 ms
 * until the console connects, then hands over to RunNext. RunNext takes the steps one at a time,
 * each after a pause, carrying them out through Run and its helpers. A failing step, a console
 * that never connects, or a progress shot that never happened ends the application with status 1;
 * the end of the steps ends it with 0.
 */
#include "app/window_script_run.h"

#include <QApplication>
#include <QFile>
#include <QItemSelectionModel>
#include <QTreeView>
#include <QTreeWidgetItem>
#include <cstdio>

#include "app/cmain_frame.h"
#include "app/czq61_app.h"
#include "app/progress_window.h"
#include "views/czq61_view.h"
#include "views/czq_tree_view.h"

namespace zq {

namespace {

// The pause between steps: the window paints and settles before the next.
constexpr int kStepPauseMs = 300;
// 100 tries of 100 ms give the console about ten seconds to connect.
constexpr int kConsoleTries = 100;           // of 100 ms each
// The progress window must be seen visible on 4 ticks in a row, about 400 ms, before it is shot.
constexpr int kProgressTicksBeforeShot = 4;  // of 100 ms each
// Script files are a few lines; a larger file is not one.
constexpr qint64 kLongestScript = 64 * 1024;

}  // namespace

WindowScriptRun::WindowScriptRun(CZQ61App& app, WindowScript script)
    : QObject(app.Frame()), app_(app), script_(std::move(script)) {
  progressWatch_.setInterval(100);
  // The progress window is taken once it has shown for a moment, when its
  // texts and its bar show the job.
  connect(&progressWatch_, &QTimer::timeout, this, [this] {
    // A tick with the window hidden resets the count, so only ticks in a row count. After the shot
    // the watch stops, which is how RunNext knows it was taken.
    if (app_.Progress() == nullptr || !app_.Progress()->isVisible()) {
      progressSeen_ = 0;
    } else if (++progressSeen_ == kProgressTicksBeforeShot) {
      progressWatch_.stop();
      Shot(app_.Progress(), progressShot_);
    }
  });
  // Queued with a delay of 0 so that the constructor returns and the event loop is running before
  // the first check.
  QTimer::singleShot(0, this, [this] { WaitForConsole(kConsoleTries); });
}

bool WindowScriptRun::StartFromFile(CZQ61App& app, const QString& path) {
  QFile file(path);
  // A file longer than the limit gets the same message as one that cannot be opened.
  if (!file.open(QIODevice::ReadOnly) || file.size() > kLongestScript) {
    std::fprintf(stderr, "zq61: cannot read the script %s\n", path.toLocal8Bit().constData());
    return false;
  }
  WindowScript script = ParseWindowScript(file.readAll().toStdString());
  if (!script.error.empty()) {
    std::fprintf(stderr, "zq61: script %s, %s\n", path.toLocal8Bit().constData(),
                 script.error.c_str());
    return false;
  }
  // The run is owned by the frame, its parent.
  new WindowScriptRun(app, std::move(script));
  return true;
}

void WindowScriptRun::WaitForConsole(int triesLeft) {
  if (app_.Frame()->IsConnected()) {
    RunNext();
  } else if (triesLeft == 0) {
    std::fputs("zq61: script: no console connected\n", stderr);
    QCoreApplication::exit(1);
  } else {
    // triesLeft counts down by one each 100 ms, and reaching 0 ends the program.
    QTimer::singleShot(100, this, [this, triesLeft] { WaitForConsole(triesLeft - 1); });
  }
}

void WindowScriptRun::RunNext() {
  // An operation still runs (this timer fired between its progress
  // updates, or a file handed over is being opened): the next step waits.
  if ((app_.Progress() != nullptr && app_.Progress()->isVisible()) ||
      QApplication::overrideCursor() != nullptr) {
    QTimer::singleShot(kStepPauseMs, this, &WindowScriptRun::RunNext);
    return;
  }
  // If the watch is still running at the end, a shot-progress step never saw the window long
  // enough.
  if (next_ == script_.steps.size()) {
    if (progressWatch_.isActive()) {
      std::fputs("zq61: script: the progress window never showed\n", stderr);
      QCoreApplication::exit(1);
      return;
    }
    std::fputs("zq61: script done\n", stdout);
    std::fflush(stdout);
    QCoreApplication::exit(0);
    return;
  }
  const ScriptStep& step = script_.steps[next_++];
  // The line is printed before its step runs, so a run that hangs shows the last line it began.
  std::printf("zq61: script line %d\n", step.line);
  std::fflush(stdout);
  int pause = kStepPauseMs;
  if (step.action == ScriptAction::Wait) {
    // The parser has already checked this argument, so the pause is never -1.
    pause = WaitMilliseconds(step.arguments[0]);
  }
  // A dialog runs its own loop until it closes: the next step runs inside it.
  if (step.action == ScriptAction::Basket) {
    // Queued before the trigger, because the trigger returns only when the dialog closes. It is
    // not queued again after, which would start a second chain of steps.
    QTimer::singleShot(pause, this, &WindowScriptRun::RunNext);
  }
  if (!Run(step)) {
    // A failed step has already asked the program to exit, and no further step is queued.
    return;
  }
  if (step.action != ScriptAction::Basket) {
    QTimer::singleShot(pause, this, &WindowScriptRun::RunNext);
  }
}

bool WindowScriptRun::Run(const ScriptStep& step) {
  CMainFrame* frame = app_.Frame();
  // Only Select uses more than the first argument.
  const std::string argument = step.arguments.empty() ? std::string() : step.arguments[0];
  switch (step.action) {
    case ScriptAction::Open:
      if (!Open(argument)) {
        Fail(step, "cannot show " + argument);
        return false;
      }
      return true;
    case ScriptAction::Select:
      return Select(step);
    case ScriptAction::Copy:
      frame->List()->OnCopy();
      return true;
    case ScriptAction::Paste:
      frame->List()->OnPaste();
      return true;
    case ScriptAction::Install:
      frame->OpenWhenConnected(argument);
      return true;
    case ScriptAction::Basket:
      frame->Action(CMainFrame::kMp3Basket)->trigger();
      return true;
    case ScriptAction::Close:
      // Only a modal widget is closed; an open menu or popup is not.
      if (QWidget* front = QApplication::activeModalWidget()) {
        front->close();
        return true;
      }
      Fail(step, "no box or dialog is open");
      return false;
    case ScriptAction::Shot: {
      QWidget* front = QApplication::activeModalWidget();
      if (!Shot(front != nullptr ? front : frame, argument)) {
        Fail(step, "cannot save " + argument);
        return false;
      }
      return true;
    }
    case ScriptAction::ShotProgress:
      // A second shot-progress before the first was taken replaces the file and restarts the
      // watch.
      progressShot_ = argument;
      progressWatch_.start();
      return true;
    case ScriptAction::Wait:
      return true;
  }
  return true;
}

// If the tree has a node for the folder, making it current shows the folder; otherwise the list is
// sent there itself. Success is judged by the list's path compared without case, so "ZQ:\mp3\"
// matches "zq:\MP3\".
bool WindowScriptRun::Open(const std::string& folder) {
  CZQTreeView* tree = app_.Frame()->Tree();
  tree->SelectFolder(folder);
  if (QTreeWidgetItem* node = tree->FindNode(folder)) {
    tree->setCurrentItem(node);
  } else {
    app_.Frame()->List()->NavigateTo(folder);
  }
  return QString::fromStdString(app_.Frame()->List()->CurrentPath())
             .compare(QString::fromStdString(folder), Qt::CaseInsensitive) == 0;
}

bool WindowScriptRun::Select(const ScriptStep& step) {
  CZQ61View* list = app_.Frame()->List();
  QItemSelectionModel* selection = list->DetailsView()->selectionModel();
  // Cleared first so that only the named rows end up selected; a missing name fails the step with
  // the rows before it still selected.
  selection->clearSelection();
  for (const std::string& name : step.arguments) {
    const int row = list->RowOfName(QString::fromStdString(name));
    if (row < 0) {
      Fail(step, "no row " + name + " in " + list->CurrentPath());
      return false;
    }
    selection->select(list->DetailsView()->model()->index(row, 0),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  return true;
}

bool WindowScriptRun::Shot(QWidget* window, const std::string& file) {
  // grab renders the widget into a picture, which is saved as PNG whatever the file's extension.
  const bool saved = window->grab().save(QString::fromStdString(file), "PNG");
  std::fprintf(saved ? stdout : stderr, "zq61: %s %s\n",
               saved ? "saved the window to" : "could not save the window to", file.c_str());
  std::fflush(saved ? stdout : stderr);
  return saved;
}

void WindowScriptRun::Fail(const ScriptStep& step, const std::string& why) {
  std::fprintf(stderr, "zq61: script line %d: %s\n", step.line, why.c_str());
  // exit only asks the event loop to end and then returns, so each caller itself stops queuing
  // steps.
  QCoreApplication::exit(1);
}

}  // namespace zq
