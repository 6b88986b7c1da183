/*
 * A scripted UserInterface for tests. Every call goes through Record, which appends a readable
 * line to log_ and the full Call to calls_ at the same index, so LogOf can pair the two. Questions
 * and choosers pop answers from queues the test filled, and they fail the test when a queue is
 * empty. Progress calls also update progress_, so Progress() shows the window's last state. A Stop
 * scripted with ScriptStopAfterPackets is counted down in SetProgressPosition and cleared by
 * HideProgress.
 */
#include "support/fake_user_interface.h"

#include <gtest/gtest.h>

namespace zq::test {

void FakeUserInterface::Record(const std::string& kind, const std::string& text) {
  Call call;
  call.kind = kind;
  call.text = text;
  Record(std::move(call));
}

void FakeUserInterface::Record(Call call) {
  // The log line is "kind: text", or the kind alone when the text is empty; for example,
  // Record("navigate", "") logs "navigate". log_ and calls_ grow together, so their indices stay
  // paired.
  log_.push_back(call.text.empty() ? call.kind : call.kind + ": " + call.text);
  calls_.push_back(std::move(call));
}

std::vector<std::string> FakeUserInterface::Messages() const {
  std::vector<std::string> texts;
  for (const Call& call : calls_) {
    if (call.kind == "message") {
      texts.push_back(call.text);
    }
  }
  return texts;
}

std::vector<std::string> FakeUserInterface::LogOf(const std::string& kind) const {
  std::vector<std::string> lines;
  // Walks by index because log_[i] is the line for calls_[i]; both are filled and cleared
  // together.
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    if (calls_[i].kind == kind) {
      lines.push_back(log_[i]);
    }
  }
  return lines;
}

// Empties the records, replace questions and skipped paths together, which keeps log_ and calls_
// paired. The scripted queues, progress_ and the wait depth are left as they are.
void FakeUserInterface::ClearLog() {
  log_.clear();
  calls_.clear();
  replaceQuestions_.clear();
  skipped_.clear();
}

void FakeUserInterface::ShowMessage(const std::string& text, MessageIcon icon,
                                    const std::string& caption) {
  Record(Call{"message", text, icon, caption, Buttons::Ok});
}

Answer FakeUserInterface::Ask(const std::string& text, Buttons buttons, MessageIcon icon,
                              const std::string& caption) {
  Record(Call{"ask", text, icon, caption, buttons});
  if (!answers_.empty()) {
    Answer answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  // With the queue empty the test fails, and the answer is the refusing one for the buttons shown.
  ADD_FAILURE() << "unscripted question: " << text;
  switch (buttons) {
    case Buttons::YesNo:
      return Answer::No;
    case Buttons::OkCancel:
      return Answer::Cancel;
    case Buttons::Ok:
      break;
  }
  return Answer::Ok;
}

ReplaceAnswer FakeUserInterface::AskReplace(const ReplaceQuestion& question) {
  Record("replace", question.name);
  // The whole question is kept, so a test can check more than the logged name.
  replaceQuestions_.push_back(question);
  if (!replaceAnswers_.empty()) {
    const ReplaceAnswer answer = replaceAnswers_.front();
    replaceAnswers_.pop_front();
    return answer;
  }
  ADD_FAILURE() << "unscripted replace question: " << question.name;
  return ReplaceAnswer::Skip;
}

UserInterface::FolderAnswer FakeUserInterface::AskMergeFolder(const std::string& text) {
  // Logged as a message with the application title. Unlike Ask, an empty queue does not fail the
  // test; it answers Ok.
  Record(Call{"message", text, MessageIcon::None, kAppTitle, Buttons::Ok});
  if (mergeAnswers_.empty()) {
    return FolderAnswer::Ok;
  }
  const FolderAnswer answer = mergeAnswers_.front();
  mergeAnswers_.pop_front();
  return answer;
}

void FakeUserInterface::ShowProgress() {
  progress_.visible = true;
  Record("progress-show");
}

void FakeUserInterface::HideProgress() {
  progress_.visible = false;
  // A scripted Stop lasts only while the window is shown; hiding the window clears the request.
  stopping_ = false;
  Record("progress-hide");
}

void FakeUserInterface::SetProgressCaption(const std::string& text) {
  progress_.caption = text;
  Record("progress-caption", text);
}

void FakeUserInterface::SetProgressLine(const std::string& text) {
  progress_.line = text;
  Record("progress-line", text);
}

void FakeUserInterface::SetByteCounter(const std::string& text) {
  progress_.byteCounter = text;
  Record("byte-counter", text);
}

void FakeUserInterface::SetProgressRange(std::uint32_t maximum) {
  progress_.range = maximum;
  Record("progress-range", std::to_string(maximum));
}

void FakeUserInterface::SetProgressPosition(std::uint32_t position) {
  progress_.position = position;
  Record("progress-position", std::to_string(position));
  // Position 0 neither counts toward a scripted Stop nor calls onPacket. Example: after
  // ScriptStopAfterPackets(2), the first position above 0 leaves 1. The second sets stopping_ and
  // parks the count at -1, so it never fires again. A count of 0 or less never stops.
  if (position > 0) {
    if (stopAfterPackets_ > 0 && --stopAfterPackets_ == 0) {
      stopping_ = true;
      stopAfterPackets_ = -1;
    }
    // onPacket runs after the stop flag is set, so it already sees this packet's Stop.
    if (onPacket) {
      onPacket();
    }
  }
}

bool FakeUserInterface::StopRequested() {
  return stopping_;
}

bool FakeUserInterface::TransferUnderWay() const {
  // Only a shown window that is also marked stoppable counts as a transfer in progress.
  return progress_.visible && progress_.stoppable;
}

void FakeUserInterface::RequestStop() {
  stopping_ = true;
  Record("stop-request");
}

void FakeUserInterface::SetJobProgress(const std::optional<JobProgress>& job) {
  progress_.job = job;
  // Job states are kept but not logged. A nullopt clears the shown job without being stored.
  if (job) {
    jobs_.push_back(*job);
  }
}

void FakeUserInterface::SetAnimation(Animation kind) {
  progress_.animation = kind;
  Record("animation", std::to_string(static_cast<int>(kind)));
}

void FakeUserInterface::BeginWaitCursor() {
  // WaitDepth() tracks how begin and end calls nest; 0 means they are balanced.
  ++waitDepth_;
  Record("wait-begin");
}

void FakeUserInterface::EndWaitCursor() {
  --waitDepth_;
  Record("wait-end");
}

void FakeUserInterface::SetDiskText(const std::string& text) {
  diskText_ = text;
  Record("disk-text", text);
}

void FakeUserInterface::NavigateTo(const std::string& path) {
  Record("navigate", path);
}

void FakeUserInterface::AddFolderNode(const std::string& consolePath) {
  Record("add-folder-node", consolePath);
}

void FakeUserInterface::RemoveFolderNode(const std::string& consolePath) {
  Record("remove-folder-node", consolePath);
}

std::optional<std::string> FakeUserInterface::Choose(
    const char* kind, const std::string& title, std::deque<std::optional<std::string>>& queue) {
  // Shared by the three choosers: it logs the kind with the title, then pops from the given queue.
  // A scripted nullopt is returned as it is, without failing the test.
  Record(kind, title);
  if (queue.empty()) {
    ADD_FAILURE() << "unscripted " << kind << ": " << title;
    return std::nullopt;
  }
  std::optional<std::string> choice = std::move(queue.front());
  queue.pop_front();
  return choice;
}

std::optional<std::string> FakeUserInterface::ChooseOpenFile(const FileDialogRequest& request) {
  return Choose("choose-open", request.title, openFiles_);
}

std::optional<std::string> FakeUserInterface::ChooseSaveFile(const FileDialogRequest& request) {
  return Choose("choose-save", request.title, saveFiles_);
}

std::optional<std::string> FakeUserInterface::ChooseFolder(const std::string& title,
                                                           const std::string& /*preselected*/) {
  return Choose("choose-folder", title, folders_);
}

}  // namespace zq::test
