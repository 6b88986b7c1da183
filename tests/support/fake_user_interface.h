#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "operations/user_interface.h"

namespace zq::test {

// A scripted UserInterface for tests.
//
// Every call is recorded, in order, as one readable line in Log():
//   "message: <text>"               ShowMessage (caption and icon in Calls())
//   "ask: <text>"                   Ask (answered from the script, see below)
//   "replace: <name>"               AskReplace (the questions in ReplaceQuestions())
//   "progress-show", "progress-hide"
//   "progress-caption: <text>", "progress-line: <text>", "byte-counter: <text>"
//   "progress-range: <n>", "progress-position: <n>", "animation: <kind 0..3>"
//   "wait-begin", "wait-end"
//   "disk-text: <text>"
//   "navigate: <path>", "add-folder-node: <path>", "remove-folder-node: <path>"
//   "choose-open: <title>", "choose-save: <title>", "choose-folder: <title>"
//   "stop-request"                  RequestStop (the main window's close, answered Yes)
// AskMergeFolder is a message with OK ("message: <text>"), answered Merge
// when ui.ScriptMergeFolder(FolderAnswer::Merge) was scripted, else OK.
// FileSkipped's paths are kept in Skipped() (not logged).
// A call without text (or with an empty one, such as NavigateTo("")) is
// recorded as its kind alone: "navigate", "progress-show".
// Calls() holds the same calls with their details (caption, icon, buttons).
// Messages() holds only the texts of ShowMessage, in order.
//
// The progress window's last state is kept in Progress(), so a test can ask
// what the window shows now (caption, line, counter, range, position,
// animation, visible), as a person would see it.
//
// Questions and choosers are answered from queues filled by the test:
//   ui.ScriptAnswer(Answer::Yes); ui.ScriptOpenFile("/tmp/x.zqt");
// The person's Stop is scripted too: ScriptStopAfterPackets(n) presses it
// once n progress positions past 0 were shown (the progress window is seen
// moving), and the stop holds until the window is hidden, as in the window.
// Each job state the window was given is kept in Jobs() (not logged: one
// per packet).
//
// An Ask or a chooser with nothing scripted fails the test (ADD_FAILURE) and
// answers the refusing default: No for Yes/No, Cancel for OK/Cancel, Ok for
// a lone OK, nullopt for a chooser, Skip for a replace question
// (ui.ScriptReplace(ReplaceAnswer::Replace)).
class FakeUserInterface : public UserInterface {
 public:
  struct Call {
    std::string kind;  // "message", "ask", "progress-caption", ...
    std::string text;  // the text, number or path; empty when the call has none
    MessageIcon icon = MessageIcon::None;
    std::string caption;            // message and ask only
    Buttons buttons = Buttons::Ok;  // ask only
  };

  struct ProgressState {
    bool visible = false;
    std::string caption;
    std::string line = "Static";
    std::string byteCounter = "0 / 0 Bytes";
    std::uint32_t range = 0;
    std::uint32_t position = 0;
    std::optional<Animation> animation;
    bool stoppable = false;
    std::optional<JobProgress> job;
  };

  // Script.
  void ScriptAnswer(Answer answer) { answers_.push_back(answer); }
  void ScriptOpenFile(std::optional<std::string> path) { openFiles_.push_back(std::move(path)); }
  void ScriptSaveFile(std::optional<std::string> path) { saveFiles_.push_back(std::move(path)); }
  void ScriptFolder(std::optional<std::string> path) { folders_.push_back(std::move(path)); }
  void ScriptReplace(ReplaceAnswer answer) { replaceAnswers_.push_back(answer); }
  void ScriptMergeFolder(FolderAnswer answer) { mergeAnswers_.push_back(answer); }
  void ScriptStopAfterPackets(int packets) { stopAfterPackets_ = packets; }
  // Called after each progress position past 0 is shown: a test's hand on
  // the window while a transfer runs.
  std::function<void()> onPacket;
  // Scripted answers and choices not yet used.
  std::size_t UnusedScript() const {
    return answers_.size() + openFiles_.size() + saveFiles_.size() + folders_.size() +
           replaceAnswers_.size() + mergeAnswers_.size();
  }

  // Records.
  const std::vector<std::string>& Log() const { return log_; }
  const std::vector<Call>& Calls() const { return calls_; }
  std::vector<std::string> Messages() const;
  // Log lines of one kind only, e.g. LogOf("progress-caption").
  std::vector<std::string> LogOf(const std::string& kind) const;
  const ProgressState& Progress() const { return progress_; }
  const std::vector<ReplaceQuestion>& ReplaceQuestions() const { return replaceQuestions_; }
  const std::string& DiskText() const { return diskText_; }
  const std::vector<JobProgress>& Jobs() const { return jobs_; }
  const std::vector<std::string>& Skipped() const { return skipped_; }
  int WaitDepth() const { return waitDepth_; }
  void ClearLog();

  // UserInterface.
  void ShowMessage(const std::string& text, MessageIcon icon = MessageIcon::None,
                   const std::string& caption = kAppTitle) override;
  Answer Ask(const std::string& text, Buttons buttons, MessageIcon icon = MessageIcon::None,
             const std::string& caption = kAppTitle) override;
  ReplaceAnswer AskReplace(const ReplaceQuestion& question) override;
  FolderAnswer AskMergeFolder(const std::string& text) override;
  void FileSkipped(const std::string& targetPath) override { skipped_.push_back(targetPath); }
  void ShowProgress() override;
  void HideProgress() override;
  void SetProgressCaption(const std::string& text) override;
  void SetProgressLine(const std::string& text) override;
  void SetByteCounter(const std::string& text) override;
  void SetProgressRange(std::uint32_t maximum) override;
  void SetProgressPosition(std::uint32_t position) override;
  void SetAnimation(Animation kind) override;
  bool StopRequested() override;
  void SetStoppable(bool stoppable) override { progress_.stoppable = stoppable; }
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

 private:
  void Record(const std::string& kind, const std::string& text = {});
  void Record(Call call);
  std::optional<std::string> Choose(const char* kind, const std::string& title,
                                    std::deque<std::optional<std::string>>& queue);

  std::vector<std::string> log_;
  std::vector<Call> calls_;
  ProgressState progress_;
  std::string diskText_;
  int waitDepth_ = 0;
  int stopAfterPackets_ = -1;  // -1: no stop scripted
  bool stopping_ = false;
  std::vector<JobProgress> jobs_;
  std::deque<Answer> answers_;
  std::deque<std::optional<std::string>> openFiles_;
  std::deque<std::optional<std::string>> saveFiles_;
  std::deque<std::optional<std::string>> folders_;
  std::deque<ReplaceAnswer> replaceAnswers_;
  std::deque<FolderAnswer> mergeAnswers_;
  std::vector<std::string> skipped_;
  std::vector<ReplaceQuestion> replaceQuestions_;
};

}  // namespace zq::test
