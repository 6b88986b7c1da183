// The person in control of a transfer: the Stop read between packets, what a
// stopped send leaves on the card, the texts of the steps that cannot stop,
// and the whole job's counts.
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "operations/device_operations.h"
#include "operations/operation_texts.h"
#include "operations/path_rules.h"
#include "operations/pc_folder.h"
#include "platform/card_text.h"
#include "platform/utf8_path.h"

namespace zq {

namespace {

// Deeper than any card path can name: a PC folder that loops back.
constexpr int kDeepestFolder = 64;

// The files of a PC item and their bytes.
void CountPcItem(const std::filesystem::path& path, bool folder, int depth, JobProgress& job) {
  if (!folder) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    ++job.files;
    job.bytes += error ? 0 : size;
    return;
  }
  const auto entries = depth < kDeepestFolder ? ListPcFolder(path) : std::nullopt;
  for (const PcEntry& entry : entries.value_or(std::vector<PcEntry>{})) {
    CountPcItem(path / PathFromUtf8(entry.name), entry.isFolder, depth + 1, job);
  }
}

// The file listed under a card name (compared as the card does), if any.
std::optional<RemoteEntry> ListedFile(const EntryList& entries, std::string_view cardName) {
  for (const RemoteEntry& entry : entries) {
    if (entry.type == 0 && SameCardNameIgnoringCase(entry.name, cardName)) {
      return entry;
    }
  }
  return std::nullopt;
}

// Whether a copy list is a job of its own: a folder, or more than one item.
bool IsJob(const std::vector<std::string>& copyList, char separator) {
  return copyList.size() > 1 || (copyList.size() == 1 && EndsWith(copyList.front(), separator));
}

}  // namespace

void DeviceOperations::ShowStep(const std::string& caption, const std::string& line, Animation kind,
                                bool stoppable) {
  ui_.SetStoppable(stoppable);
  ui_.SetProgressCaption(caption);
  ui_.SetAnimation(kind);
  ui_.SetProgressLine(line);
  ui_.SetByteCounter({});
  ui_.SetProgressPosition(0);
}

// The job is told before the file's own counts, so that a file seen whole
// is seen with the job that holds it.
int DeviceOperations::Started(const std::string& shownName, std::uint32_t size) {
  if (job_) {
    ++job_->file;
    job_->files = std::max(job_->files, job_->file);  // a file added since the walk
    jobBase_ = job_->done;
    ui_.SetJobProgress(job_);
  }
  ui_.SetProgressCaption(text::kCopyingCaption);
  ui_.SetProgressLine(FillText(text::kCopyingLine, shownName));
  ui_.SetByteCounter(ByteCounter(0, size));
  ui_.SetProgressRange(size);
  return ui_.StopRequested() ? status::kStopped : status::kGoOn;
}

int DeviceOperations::Progressed(const TransferProgress& progress) {
  if (job_) {
    job_->done = jobBase_ + progress.done;
    job_->bytes = std::max(job_->bytes, job_->done);
    ui_.SetJobProgress(job_);
  }
  dataSent_ = true;
  ui_.SetProgressPosition(progress.done);
  ui_.SetByteCounter(ByteCounter(progress.done, progress.total));
  return ui_.StopRequested() ? status::kStopped : status::kGoOn;
}

DeviceOperations::ListedBefore DeviceOperations::ListBeforeSend(const std::string& consoleFolder,
                                                                const std::string& cardName) {
  if (listedBefore_) {
    return std::exchange(listedBefore_, std::nullopt);  // the copy's own listing
  }
  EntryList entries;
  if (link_.ListFolder(entries, ConsoleFolder(consoleFolder), ListMode::Full) != status::kOk) {
    return std::nullopt;  // the send reports what is wrong
  }
  return ListedFile(entries, cardName);
}

bool DeviceOperations::SettleUnfinishedSend(const std::string& consoleFolder,
                                            const std::string& cardName, const ListedBefore& before,
                                            std::uint64_t size, Status result) {
  if (!dataSent_) {
    return false;  // ended before its first packet of data: nothing of it went out
  }
  // A console may keep what it had taken of the file, or write a file only
  // once whole and keep the old one meanwhile; the next command goes out on a
  // fresh session. What fails here is not shown: the send's own message is
  // the only one.
  EntryList entries;
  if (link_.ListFolder(entries, ConsoleFolder(consoleFolder), ListMode::Full) != status::kOk) {
    return false;
  }
  const std::optional<RemoteEntry> now = ListedFile(entries, cardName);
  if (!now) {
    return false;
  }
  const auto same = [](const RemoteEntry& a, const RemoteEntry& b) {
    return a.size == b.size && a.year == b.year && a.month == b.month && a.day == b.day &&
           a.hour == b.hour && a.minute == b.minute;
  };
  if (before && *before && same(**before, *now)) {
    return true;  // the console kept the old file as it was
  }
  // A failure after the last packet may have left the whole new file: it
  // stays, as a copy that went through. A stop leaves nothing the person
  // stopped.
  if (result == status::kStopped || now->size != size) {
    link_.RemoveFile(ConsoleChild(consoleFolder, now->name));
  }
  return false;
}

void DeviceOperations::BeginUploadJob(const std::vector<std::string>& copyList) {
  if (!IsJob(copyList, kPcSeparator)) {
    return;
  }
  JobProgress job;
  for (const std::string& item : copyList) {
    CountPcItem(PathFromUtf8(WithoutSeparator(item, kPcSeparator)), EndsWith(item, kPcSeparator), 0,
                job);
  }
  job_ = job;
  ui_.SetJobProgress(job_);
}

bool DeviceOperations::BeginDownloadJob(const std::vector<std::string>& copyList) {
  walked_.clear();
  if (!IsJob(copyList, kConsoleSeparator)) {
    return true;
  }
  JobProgress job;
  // Each folder of the selection listed once, depth first; a file item is
  // found in its folder's listing.
  std::vector<std::pair<std::string, int>> folders;
  for (const std::string& item : copyList) {
    if (IsDotEntry(item)) {
      continue;
    }
    if (EndsWith(item, kConsoleSeparator)) {
      folders.emplace_back(WithoutSeparator(item, kConsoleSeparator), 0);
      continue;
    }
    const std::string parent =
        WithoutSeparator(ParentWithSeparator(item, kConsoleSeparator), kConsoleSeparator);
    EntryList parentEntries;
    if (const Status s = link_.ListFolder(parentEntries, ConsoleFolder(parent), ListMode::Full);
        s != status::kOk) {
      walked_.clear();
      return Fail(StatusFamily::CopyListing, s, false);
    }
    const std::string name = LastComponent(item, kConsoleSeparator);
    ++job.files;
    for (const RemoteEntry& entry : parentEntries) {
      if (entry.type == 0 && entry.name == name) {
        job.bytes += entry.size;
        break;
      }
    }
  }
  while (!folders.empty()) {
    const auto [folder, depth] = folders.back();
    folders.pop_back();
    EntryList entries;
    if (const Status s = link_.ListFolder(entries, ConsoleFolder(folder), ListMode::Full);
        s != status::kOk) {
      walked_.clear();
      return Fail(StatusFamily::CopyListing, s, false);
    }
    for (const RemoteEntry& entry : entries) {
      if (entry.name == "." || entry.name == "..") {
        continue;
      }
      if (entry.type == 0) {
        ++job.files;
        job.bytes += entry.size;
      } else if (entry.type == 1 && depth < kDeepestFolder && PcNameOf(entry.name)) {
        // A folder whose name cannot be a PC folder is refused by the copy itself.
        folders.emplace_back(ConsoleChild(folder, entry.name), depth + 1);
      }
    }
    walked_[folder] = std::move(entries);
  }
  job_ = job;
  ui_.SetJobProgress(job_);
  return true;
}

Status DeviceOperations::ListForCopy(const std::string& consoleFolder, EntryList& entries) {
  const auto found = walked_.find(consoleFolder);
  if (found == walked_.end()) {
    return link_.ListFolder(entries, ConsoleFolder(consoleFolder), ListMode::Full);
  }
  entries = std::move(found->second);
  walked_.erase(found);
  return status::kOk;
}

void DeviceOperations::EndJob() {
  walked_.clear();
  if (job_) {
    job_.reset();
    ui_.SetJobProgress(std::nullopt);
  }
}

}  // namespace zq
