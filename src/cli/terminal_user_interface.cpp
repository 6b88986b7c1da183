/*
 * Implements the user interface on standard error. It shows messages and questions, keeps a
 * progress line redrawn in place while standard error is a terminal, and serves file and folder
 * dialogs from queued paths. Two flags keep the lines from mixing. lineOpen_ marks an unfinished
 * progress line, which BreakLine ends. moved_ holds a finished file's line, which ConfirmMoved
 * prints only when the next step shows the file got through, and which ShowMessage discards when a
 * failure follows. Most output methods call BreakLine and then ConfirmMoved first.
 */
#include "cli/terminal_user_interface.h"

#include <istream>
#include <ostream>

#include "cli/progress_text.h"
#include "texts/translate.h"

namespace zq::cli {

namespace {

// A terminal line is redrawn at most this often while a file moves.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

// Spaces, tabs and carriage returns are removed and ASCII letters lowercased, so " Yes\r" becomes
// "yes".
bool IsYes(const std::string& reply) {
  std::string word;
  for (char c : reply) {
    if (c != ' ' && c != '\t' && c != '\r') {
      word += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
  }
  // TRANSLATORS: the word a person may type to answer Yes on the terminal.
  return word == "y" || word == "yes" || word == "ok" || word == Tr("yes");
}

}  // namespace

TerminalUserInterface::TerminalUserInterface(std::ostream& err, std::istream& in,
                                             TerminalOptions options, Clock clock)
    : err_(err), in_(in), options_(options), clock_(std::move(clock)) {}

// On destruction, any open progress line is ended and a pending moved line is printed, so neither
// is lost at exit.
TerminalUserInterface::~TerminalUserInterface() {
  BreakLine();
  ConfirmMoved();
}

void TerminalUserInterface::ShowMessage(const std::string& text, MessageIcon, const std::string&) {
  BreakLine();
  // A failure right after a file's last byte: the file did not get through.
  moved_.reset();
  err_ << Tr(text) << '\n' << std::flush;
  ++messagesShown_;
}

Answer TerminalUserInterface::Ask(const std::string& text, Buttons buttons, MessageIcon,
                                  const std::string&) {
  BreakLine();
  ConfirmMoved();
  if (buttons == Buttons::Ok) {
    err_ << Tr(text) << '\n' << std::flush;
    return Answer::Ok;
  }
  // Every button set other than Ok and YesNo maps yes to Ok and no to Cancel.
  const Answer yes = buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
  const Answer no = buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
  err_ << Tr(text) << " [y/N] ";
  if (options_.assumeYes) {
    err_ << Tr("yes") << '\n' << std::flush;
    return yes;
  }
  if (!options_.inputIsTerminal) {
    // Nobody can answer: a script without --yes never gets a destructive Yes.
    // TRANSLATORS: the answer No, shown after a question nobody can answer.
    err_ << Tr("no") << '\n' << std::flush;
    return no;
  }
  err_ << std::flush;
  const std::optional<std::string> reply = ReadAnswer();
  if (!reply) {
    err_ << '\n' << std::flush;
    return no;
  }
  // Any reply not recognised, including an empty line, counts as No.
  return IsYes(*reply) ? yes : no;
}

bool TerminalUserInterface::StopRequested() {
  // stopSeen_ lets a question that later goes unanswered return Stop instead of Skip.
  if (stopSource_ && stopSource_()) {
    stopSeen_ = true;
    return true;
  }
  return false;
}

std::optional<std::string> TerminalUserInterface::ReadAnswer() {
  // When inputWait_ returns false, a stop came while waiting. It is recorded, and no line is read.
  if (inputWait_ && !inputWait_()) {
    stopSeen_ = true;
    return std::nullopt;
  }
  std::string reply;
  // End of input or a read error also yields no reply, but without marking a stop.
  if (!std::getline(in_, reply)) {
    return std::nullopt;
  }
  return reply;
}

void TerminalUserInterface::ShowProgress() {
  ConfirmMoved();
}

void TerminalUserInterface::TransferSucceeded() {
  // Whole on its side: its line stands even if the next item fails before
  // anything else reaches the progress window.
  ConfirmMoved();
}

void TerminalUserInterface::HideProgress() {
  BreakLine();
  ConfirmMoved();
  transfer_.reset();
}

void TerminalUserInterface::SetProgressRange(std::uint32_t maximum) {
  BreakLine();
  ConfirmMoved();
  const auto now = clock_();
  transfer_ = Transfer{ProgressSubject(line_), maximum, 0, now, now};
  // A file of size 0 is finished at once, so it shows no progress line.
  if (maximum == 0) {
    Finish();
    return;
  }
  if (options_.errorIsTerminal && !options_.quiet) {
    Draw(*transfer_);
  }
}

void TerminalUserInterface::SetProgressPosition(std::uint32_t position) {
  if (!transfer_) {
    return;
  }
  transfer_->done = position;
  // Reaching or passing the total finishes the transfer. On a terminal this draws the final line,
  // and otherwise it stores the moved line.
  if (position >= transfer_->total) {
    Finish();
    return;
  }
  if (options_.errorIsTerminal && !options_.quiet &&
      clock_() - transfer_->drawn >= kRedrawInterval) {
    Draw(*transfer_);
  }
}

void TerminalUserInterface::Draw(const Transfer& transfer) {
  const auto now = clock_();
  const double seconds = std::chrono::duration<double>(now - transfer.started).count();
  const std::string line =
      job_ && job_->file > 0
          ? ProgressLine(transfer.subject, transfer.done, transfer.total, *job_,
                         std::chrono::duration<double>(now - jobStarted_).count())
          : ProgressLine(transfer.subject, transfer.done, transfer.total, seconds);
  // "\r" returns to the start of the line, and ESC [K clears what is left of a longer earlier
  // line.
  err_ << '\r' << JobPrefix() << line << "\x1b[K" << std::flush;
  transfer_->drawn = now;
  lineOpen_ = true;
}

void TerminalUserInterface::Finish() {
  if (!options_.quiet) {
    if (options_.errorIsTerminal) {
      Draw(*transfer_);
      BreakLine();
    } else {
      // TRANSLATORS: a file moved: its name, then its size in bytes.
      moved_ = JobPrefix() +
               Fill(Tr("%1  %2 bytes"), {transfer_->subject, std::to_string(transfer_->total)});
    }
  }
  // Clearing transfer_ makes later positions be ignored until the next range starts a new
  // transfer.
  transfer_.reset();
}

void TerminalUserInterface::SetJobProgress(const std::optional<JobProgress>& job) {
  // The job clock restarts when a job first appears or when its file counter goes back to 0.
  if (job && (!job_ || job->file == 0)) {
    jobStarted_ = clock_();
  }
  job_ = job;
}

void TerminalUserInterface::FileSkipped(const std::string& targetPath) {
  if (!options_.verbose) {
    return;
  }
  BreakLine();
  ConfirmMoved();
  err_ << Fill(Tr("skipped %s"), {targetPath}) << '\n' << std::flush;
}

std::string TerminalUserInterface::JobPrefix() const {
  return job_ && job_->file > 0 ? JobLinePrefix(*job_) : std::string();
}

void TerminalUserInterface::ConfirmMoved() {
  if (moved_) {
    err_ << *moved_ << '\n' << std::flush;
    moved_.reset();
  }
}

void TerminalUserInterface::BreakLine() {
  if (lineOpen_) {
    err_ << '\n' << std::flush;
    lineOpen_ = false;
  }
}

// Each dialog takes the next prepared path in the order queued. An empty queue gives no path, the
// same as a cancelled dialog.
std::optional<std::string> TerminalUserInterface::Take(std::deque<std::string>& queue) {
  if (queue.empty()) {
    return std::nullopt;
  }
  std::string path = std::move(queue.front());
  queue.pop_front();
  return path;
}

std::optional<std::string> TerminalUserInterface::ChooseOpenFile(const FileDialogRequest&) {
  return Take(openFiles_);
}

std::optional<std::string> TerminalUserInterface::ChooseSaveFile(const FileDialogRequest&) {
  return Take(saveFiles_);
}

std::optional<std::string> TerminalUserInterface::ChooseFolder(const std::string&,
                                                               const std::string&) {
  return Take(folders_);
}

}  // namespace zq::cli
