// A copy's files whose names are already taken at the target: written over
// only as the person answers, skipped when merging finds them whole.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "operations/device_operations.h"
#include "operations/name_rules.h"
#include "operations/operation_texts.h"
#include "operations/path_rules.h"
#include "platform/card_text.h"
#include "platform/codepage.h"
#include "platform/utf8_path.h"

namespace zq {

namespace {

const RemoteEntry* FindFile(const EntryList& entries, std::string_view cardName) {
  const auto found = std::find_if(entries.begin(), entries.end(), [&](const RemoteEntry& entry) {
    return entry.type == 0 && SameCardNameIgnoringCase(entry.name, cardName);
  });
  return found == entries.end() ? nullptr : &*found;
}

}  // namespace

void DeviceOperations::BeginCopyJob() {
  standingAnswer_.reset();
  tally_ = {};
  merging_ = mergeCopies_;
  listedBefore_.reset();
  discounted_.clear();
}

void DeviceOperations::TakeOutOfJob(std::uint64_t bytes) {
  if (job_ && job_->files > job_->file) {
    --job_->files;
    job_->bytes -= std::min(job_->bytes - job_->done, bytes);
    ui_.SetJobProgress(job_);
  }
}

void DeviceOperations::DiscountCurrent(const std::string& source, const FileFacts& target,
                                       const FileFacts& sourceFacts) {
  if (merging_ && job_ && TargetIsCurrent(target, sourceFacts) &&
      discounted_.insert(source).second) {
    TakeOutOfJob(sourceFacts.size);
  }
}

void DeviceOperations::DiscountCurrentOnCard(const std::vector<std::string>& pcFiles,
                                             const EntryList& present) {
  for (const std::string& pcPath : pcFiles) {
    const auto cardName = StorableCardName(LastComponent(pcPath, kPcSeparator));
    const RemoteEntry* existing = cardName ? FindFile(present, *cardName) : nullptr;
    const auto facts = existing != nullptr ? PcFileFacts(PathFromUtf8(pcPath)) : std::nullopt;
    if (facts) {
      DiscountCurrent(pcPath, CardFileFacts(*existing), *facts);
    }
  }
}

void DeviceOperations::NoteSkipped(const ReplaceQuestion& question, const std::string& source) {
  ++tally_.skipped;
  // The job is what remains to be moved: a file left as it is leaves it,
  // unless merging took it out before the folder's first file moved.
  if (discounted_.erase(source) == 0) {
    TakeOutOfJob(question.incoming.size);
  }
  std::string where = question.folder;
  if (!where.empty() && where.back() != '/' && where.back() != '\\') {
    where += question.onCard ? '\\' : '/';
  }
  ui_.FileSkipped(where + question.name);
}

DeviceOperations::Existing DeviceOperations::OnExistingFile(const ReplaceQuestion& question,
                                                            const std::string& source) {
  if (merging_ && TargetIsCurrent(question.existing, question.incoming)) {
    NoteSkipped(question,
                source);  // a copy run before got it through, and it has not changed since
    return Existing::Skip;
  }
  ReplaceAnswer answer = standingAnswer_ ? *standingAnswer_ : ui_.AskReplace(question);
  if (answer == ReplaceAnswer::ReplaceAll || answer == ReplaceAnswer::SkipAll) {
    standingAnswer_ = answer;
  }
  switch (answer) {
    case ReplaceAnswer::Replace:
    case ReplaceAnswer::ReplaceAll:
      return Existing::Write;
    case ReplaceAnswer::Skip:
    case ReplaceAnswer::SkipAll:
      NoteSkipped(question, source);
      return Existing::Skip;
    case ReplaceAnswer::Stop:
      break;
  }
  tally_.stopped = true;
  ui_.ShowMessage(text::kProcessCanceled);
  return Existing::Stop;
}

bool DeviceOperations::CopyFileToCard(const std::string& pcPath, const std::string& consoleFolder,
                                      const EntryList& present) {
  const std::string name = LastComponent(pcPath, kPcSeparator);
  const auto cardName = StorableCardName(name);
  const RemoteEntry* existing = cardName ? FindFile(present, *cardName) : nullptr;
  if (cardName) {
    // The send need not list the folder again to know what it replaces.
    listedBefore_ = existing != nullptr ? std::optional<RemoteEntry>(*existing) : std::nullopt;
  }
  if (existing != nullptr) {
    ReplaceQuestion question;
    question.name = Cp949ToUtf8(existing->name);
    question.folder = Cp949ToUtf8(WithoutSeparator(consoleFolder, kConsoleSeparator));
    question.onCard = true;
    question.existing = CardFileFacts(*existing);
    question.incoming = PcFileFacts(PathFromUtf8(pcPath)).value_or(FileFacts{});
    // A skipped file is a copy that went on; a stop ends it.
    if (const Existing decided = OnExistingFile(question, pcPath); decided != Existing::Write) {
      return decided == Existing::Skip;
    }
  }
  const bool ok = UploadFile(pcPath, consoleFolder, false);
  listedBefore_.reset();
  CountCopied(ok);
  return ok;
}

bool DeviceOperations::CopyFileToPc(const std::string& consolePath, const RemoteEntry* listed,
                                    const std::string& pcFolder, const std::string& fileName) {
  const std::filesystem::path target = PathFromUtf8(PcChild(pcFolder, fileName));
  // A name that could leave the folder is refused by DownloadFile unlooked at.
  if (const auto existing = IsSafeChildName(fileName) ? PcFileFacts(target) : std::nullopt) {
    EntryList siblings;
    if (listed == nullptr) {
      // A file item of the selection: its size and date from its folder's listing.
      const Status result = link_.ListFolder(
          siblings, ParentWithSeparator(consolePath, kConsoleSeparator), ListMode::Full);
      if (result != status::kOk) {
        return Fail(StatusFamily::CopyListing, result, false);
      }
      listed = FindFile(siblings, LastComponent(consolePath, kConsoleSeparator));
    }
    ReplaceQuestion question;
    question.name = fileName;
    question.folder = WithoutSeparator(pcFolder, kPcSeparator);
    question.existing = *existing;
    question.incoming = listed != nullptr ? CardFileFacts(*listed) : FileFacts{};
    // A skipped file is a copy that went on; a stop ends it.
    if (const Existing decided = OnExistingFile(question, consolePath);
        decided != Existing::Write) {
      return decided == Existing::Skip;
    }
  }
  const bool ok = DownloadFile(consolePath, pcFolder, fileName, false);
  CountCopied(ok);
  return ok;
}

void DeviceOperations::CountCopied(bool ok) {
  tally_.copied += ok ? 1 : 0;
  tally_.stopped = tally_.stopped || (!ok && stopped_);
}

bool DeviceOperations::EnterCardFolder(const std::string& consoleFolder, EntryList& present) {
  present.clear();
  bool found = false;
  if (merging_) {
    const std::string parent = ParentWithSeparator(consoleFolder, kConsoleSeparator);
    const std::string name = LastComponent(consoleFolder, kConsoleSeparator);
    const Status result = link_.EntryExists(parent, name, true, found);
    if (result != status::kOk) {
      return Fail(StatusFamily::FolderExists, result, false);
    }
  }
  if (!found) {
    // A new folder holds nothing yet. One there already stops the copy, or,
    // as the person answers, is merged into from now on.
    if (CreateRemoteFolder(consoleFolder, false, found)) {
      return true;
    }
    if (!found || ui_.AskMergeFolder(NamedError(text::kSameFolderExists, text::kFolderNameLabel,
                                                Cp949ToUtf8(consoleFolder))) !=
                      UserInterface::FolderAnswer::Merge) {
      return false;
    }
    merging_ = true;
  }
  const Status result = link_.ListFolder(present, ConsoleFolder(consoleFolder), ListMode::Full);
  return result == status::kOk || Fail(StatusFamily::CopyListing, result, false);
}

bool DeviceOperations::EnterPcFolder(const std::string& pcFolder) {
  std::error_code error;
  const std::filesystem::path path = PathFromUtf8(pcFolder);
  if (std::filesystem::create_directory(path, error)) {
    return true;
  }
  // Merged into only when it is a folder of its own: never through a link
  // that leads out of the folder the person chose.
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, error))) {
    return FailWith(text::kFailedToCreateFolder, false);
  }
  // A folder there already stops the copy, or, as the person answers, is
  // merged into from now on, as on the card.
  if (!merging_ &&
      ui_.AskMergeFolder(NamedError(text::kFailedToCreateFolder, text::kFolderNameLabel,
                                    pcFolder)) != UserInterface::FolderAnswer::Merge) {
    return false;
  }
  merging_ = true;
  return true;
}

}  // namespace zq
