#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "link/wait_watcher.h"
#include "operations/user_interface.h"

namespace zq {

class ProgressWindow;

// The window's side of the user interface: message boxes captioned as asked,
// the progress window, the wait cursor, the status bar's disk pane, file
// choosers, and the hooks into the two views. As the link's wait watcher it
// shows a console that keeps the program waiting, with the Stop.
class QtUserInterface : public UserInterface, public WaitWatcher {
 public:
  explicit QtUserInterface(ProgressWindow& progress);

  // The window message boxes belong to (none before the frame exists).
  void SetWindow(QWidget* window) { window_ = window; }
  // Without a person in front of the screen (the screenshot run): no box is
  // shown and every question takes its first button.
  void SetUnattended(bool unattended) { unattended_ = unattended; }

  std::function<void(const QString&)> diskText;
  std::function<void(const std::string&)> navigateTo;
  std::function<void(const std::string&)> addFolderNode;
  std::function<void(const std::string&)> removeFolderNode;
  // The informative text under a message (what the person can do about
  // it); empty for none.
  std::function<std::string(const std::string& message)> informativeText;

  void ShowMessage(const std::string& text, MessageIcon icon = MessageIcon::None,
                   const std::string& caption = kAppTitle) override;
  Answer Ask(const std::string& text, Buttons buttons, MessageIcon icon = MessageIcon::None,
             const std::string& caption = kAppTitle) override;
  Answer AskBeforeDestroying(const std::string& text, const std::string& detail) override;
  ReplaceAnswer AskReplace(const ReplaceQuestion& question) override;
  // The message with its OK (Enter and Escape) and a Merge button.
  FolderAnswer AskMergeFolder(const std::string& text) override;
  void ShowProgress() override;
  void HideProgress() override;
  void SetProgressCaption(const std::string& text) override;
  void SetProgressLine(const std::string& text) override;
  void SetByteCounter(const std::string& text) override;
  void SetProgressRange(std::uint32_t maximum) override;
  void SetProgressPosition(std::uint32_t position) override;
  void SetAnimation(Animation kind) override;
  bool StopRequested() override { return stopRequested_; }
  void SetStoppable(bool stoppable) override;
  bool TransferUnderWay() const override;
  void RequestStop() override;
  void SetJobProgress(const std::optional<JobProgress>& job) override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  void SetDiskText(const std::string& text) override;
  void NavigateTo(const std::string& path) override;
  void AddFolderNode(const std::string& consolePath) override;
  void RemoveFolderNode(const std::string& consolePath) override;
  std::optional<std::string> ChooseOpenFile(const FileDialogRequest& request) override;
  std::optional<std::string> ChooseSaveFile(const FileDialogRequest& request) override;
  std::optional<std::string> ChooseFolder(const std::string& title,
                                          const std::string& preselected) override;

  // A wait for the console longer than kWaitNotice is shown in the progress
  // window (shown for it when no operation shows it), with the Stop, and
  // the window paints until the wait ends.
  bool Waiting(std::chrono::milliseconds waited, std::chrono::milliseconds limit) override;
  void WaitEnded() override;
  static constexpr std::chrono::milliseconds kWaitNotice{500};

 private:
  // Lets the progress window paint while the link keeps this thread busy,
  // and the person reach its Stop (and a question it asks); other input to
  // the program's windows is dropped, a close of the main window comes
  // through (it asks whether to stop).
  void Repaint();
  // After showing the window: returns once the window system shows it and
  // its texts are painted (at most a second), before the first command of
  // an operation can keep this thread busy.
  void PaintWhenExposed();
  // After a box: the keyboard goes back to the progress window while it is
  // shown.
  void BackToProgress();

  ProgressWindow& progress_;
  QPointer<QWidget> window_;
  bool unattended_ = false;
  bool stopRequested_ = false;
  bool stoppable_ = false;
  int waitDepth_ = 0;
  QElapsedTimer jobClock_;      // since the job's first file
  bool inWait_ = false;         // a wait for the console goes on
  bool waitGivenUp_ = false;    // the person stopped it
  bool waitShown_ = false;      // the notice of a wait is up
  bool windowForWait_ = false;  // the progress window was shown for it
  QString keptCaption_;         // the window's texts before that
  QString keptLine_;
};

}  // namespace zq
