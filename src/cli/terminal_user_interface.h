#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "operations/user_interface.h"
#include "texts/translate.h"

namespace zq::cli {

// How put and get meet a file of the same name at the target, as cp does:
// replace it (the default), leave it (-n, --no-clobber) or ask (-i,
// --interactive; without a terminal the answer is Skip, with --yes Replace).
enum class ExistingFiles { Replace, Skip, Ask };

struct TerminalOptions {
  bool assumeYes = false;        // --yes: every question is answered Yes (or OK)
  bool quiet = false;            // --quiet: no progress output at all
  bool inputIsTerminal = false;  // questions are asked only on a terminal
  bool errorIsTerminal = false;  // one updating line instead of one line per file
  bool verbose = false;          // --verbose: each file a copy leaves as it is is named
};

// The user interface of the command-line tool. Messages go to standard
// error, one per failure, in the system's own words; questions are asked on
// the terminal; the progress window becomes a progress line; the view hooks
// do nothing; the file choosers hand back the paths given on the command line.
class TerminalUserInterface : public UserInterface {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  TerminalUserInterface(std::ostream& err, std::istream& in, TerminalOptions options,
                        Clock clock = std::chrono::steady_clock::now);
  ~TerminalUserInterface() override;

  // What the file and folder choosers answer next, in order; a chooser with
  // nothing queued answers as if the person had cancelled.
  void QueueOpenFile(std::string path) { openFiles_.push_back(std::move(path)); }
  void QueueSaveFile(std::string path) { saveFiles_.push_back(std::move(path)); }
  void QueueFolder(std::string path) { folders_.push_back(std::move(path)); }

  void SetExistingFiles(ExistingFiles policy) { existingFiles_ = policy; }

  // The last text the operations put into the status bar.
  const std::string& DiskText() const { return diskText_; }
  int MessagesShown() const { return messagesShown_; }
  // Where a stop comes from (the signals caught); none: never stopped.
  void SetStopSource(std::function<bool()> source) { stopSource_ = std::move(source); }
  // How a question waits for its answer: true once a line can be read,
  // false when a stop came first (the question then ends as stopped).
  void SetInputWait(std::function<bool()> wait) { inputWait_ = std::move(wait); }
  // Whether a stop ended something: a transfer saw it, or a question was
  // cut short by it.
  bool StopSeen() const { return stopSeen_; }

  void ShowMessage(const std::string& text, MessageIcon icon = MessageIcon::None,
                   const std::string& caption = kAppTitle) override;
  Answer Ask(const std::string& text, Buttons buttons, MessageIcon icon = MessageIcon::None,
             const std::string& caption = kAppTitle) override;

  ReplaceAnswer AskReplace(const ReplaceQuestion& question) override;

  void ShowProgress() override;
  void HideProgress() override;
  void SetProgressCaption(const std::string&) override {}
  void SetProgressLine(const std::string& text) override { line_ = Tr(text); }
  void SetByteCounter(const std::string&) override {}
  void SetProgressRange(std::uint32_t maximum) override;
  void SetProgressPosition(std::uint32_t position) override;
  void SetAnimation(Animation) override {}
  void TransferSucceeded() override;
  bool StopRequested() override;
  // A copy of several files: each line is led by the job's counts.
  // The time left is the job's.
  void SetJobProgress(const std::optional<JobProgress>& job) override;
  // "skipped PATH" with --verbose.
  void FileSkipped(const std::string& targetPath) override;

  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}

  void SetDiskText(const std::string& text) override { diskText_ = text; }

  void NavigateTo(const std::string&) override {}
  void AddFolderNode(const std::string&) override {}
  void RemoveFolderNode(const std::string&) override {}

  std::optional<std::string> ChooseOpenFile(const FileDialogRequest& request) override;
  std::optional<std::string> ChooseSaveFile(const FileDialogRequest& request) override;
  std::optional<std::string> ChooseFolder(const std::string& title,
                                          const std::string& preselected) override;

 private:
  // One file moving: from the range set by the start callback to the
  // position that reaches it.
  struct Transfer {
    std::string subject;
    std::uint32_t total = 0;
    std::uint32_t done = 0;
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point drawn;
  };

  void Draw(const Transfer& transfer);
  void Finish();
  // Prints the line of a file whose data has all moved, once the operation
  // went on past it: only then has the console (or the PC) taken it whole.
  void ConfirmMoved();
  // Ends a half-drawn progress line so that the next text starts on its own line.
  void BreakLine();
  // "[file 2 of 4, 1.2 MB of 20.0 MB] " during a job, else nothing.
  std::string JobPrefix() const;
  static std::optional<std::string> Take(std::deque<std::string>& queue);
  // The line typed in answer; nullopt at the end of input, or when a stop
  // came first.
  std::optional<std::string> ReadAnswer();

  std::ostream& err_;
  std::istream& in_;
  TerminalOptions options_;
  Clock clock_;
  std::string line_;
  std::optional<Transfer> transfer_;
  std::optional<JobProgress> job_;
  std::chrono::steady_clock::time_point jobStarted_;
  std::function<bool()> stopSource_;
  std::function<bool()> inputWait_;
  bool stopSeen_ = false;
  std::optional<std::string> moved_;  // "NAME  N bytes" of a file not yet confirmed
  bool lineOpen_ = false;
  std::string diskText_;
  int messagesShown_ = 0;
  std::deque<std::string> openFiles_;
  std::deque<std::string> saveFiles_;
  std::deque<std::string> folders_;
  ExistingFiles existingFiles_ = ExistingFiles::Replace;
};

}  // namespace zq::cli
