/*
 * Applies a patch archive to the card. OnPatch asks for a .zqt file, starting in the remembered
 * folder, and PatchChosenFile then asks for a PC backup folder. ApplyPatch opens the archive and
 * checks every entry's backup path before asking for confirmation, then hands the entries to
 * PatchRun in table order. For each file already on the card, PatchRun downloads it, skips it when
 * the content is identical, writes the old bytes to the backup, removes it and uploads the new
 * data. The first failure stops the run, and entries applied before it stay applied.
 */
#include "packages/patch.h"

#include <algorithm>
#include <system_error>

#include "packages/archive_reader.h"
#include "packages/existence_check.h"
#include "packages/hide_progress.h"
#include "packages/package_paths.h"
#include "platform/codepage.h"
#include "platform/replace_file.h"
#include "platform/utf8_path.h"
#include "texts/translate.h"

namespace zq {
namespace {

// Shared by an archive short read and by an entry whose backup path cannot be built, both in the
// pre-check and in PatchRun.
constexpr const char* kReadFailed = Msg("an error occurred while reading the patch file.");

// Any status other than the three listed gets the generic text.
const char* PatchReadMessage(ArchiveStatus result) {
  switch (result) {
    case archive_status::kBadMagic:
      return Msg("invali patch file");
    case archive_status::kOpenFailed:
      return Msg("an error occurred while opening the patch file.");
    case archive_status::kShortRead:
      return kReadFailed;
    default:
      return Msg("unknown error occurred.");
  }
}

// Creates one level of the PC backup tree; a folder already there is fine.
bool CreateBackupFolder(const std::filesystem::path& folder) {
  std::error_code error;
  // The creation error is ignored. The is_directory check decides instead, so a folder already
  // there passes and a plain file of that name fails.
  std::filesystem::create_directory(folder, error);
  return std::filesystem::is_directory(folder, error);
}

// Applies entries against the card root from the archive header and mirrors each one under
// backupFolder_ on the PC. Both references must outlive the run.
class PatchRun {
 public:
  PatchRun(DeviceOperations& ops, std::string root, std::filesystem::path backupFolder)
      : ops_(ops), ui_(ops.Ui()), root_(std::move(root)), backupFolder_(std::move(backupFolder)) {}

  // Entries that are neither a folder nor a file succeed untouched. For example, root `\APP`, path
  // `\DATA` and name `a.bin` give folder `\APP\DATA` and full `\APP\DATA\a.bin`.
  bool Apply(const ArchiveEntry& entry) {
    if (!entry.IsFolder() && !entry.IsFile()) {
      return true;
    }
    // ApplyPatch has already checked this, but a rejection here still stops the run.
    const auto backup = BackupPathFor(backupFolder_, entry.path, entry.name);
    if (!backup) {
      ui_.ShowMessage(kReadFailed);
      return false;
    }
    const std::string folder = root_ + entry.path;
    const std::string full = folder + "\\" + entry.name;
    return entry.IsFolder() ? ApplyFolder(entry, folder, full, *backup)
                            : ApplyFile(entry, folder, full, *backup);
  }

 private:
  // create_directory makes no parents. A nested backup folder therefore succeeds only when its
  // parent exists already, for example one made by an earlier folder entry.
  bool ApplyFolder(const ArchiveEntry& entry, const std::string& folder, const std::string& full,
                   const std::filesystem::path& backup) {
    bool found = false;
    if (!CheckEntryExists(ops_, folder + "\\", entry.name, true, found)) {
      return false;
    }
    // An existing card folder is kept as it is, and only the PC backup is still made.
    if (!found && !ops_.CreateRemoteFolder(full, false)) {
      return false;
    }
    if (!CreateBackupFolder(backup)) {
      ui_.ShowMessage(Msg("an error occurred while creating folder on PC"));
      return false;
    }
    return true;
  }

  bool ApplyFile(const ArchiveEntry& entry, const std::string& folder, const std::string& full,
                 const std::filesystem::path& backup) {
    bool found = false;
    if (!CheckEntryExists(ops_, folder + "\\", entry.name, false, found, UnknownExistence::kStop)) {
      return false;
    }
    if (found) {
      std::vector<std::uint8_t> old;
      if (!ops_.DownloadToMemory(full, entry.name, false, old)) {
        return false;
      }
      if (std::ranges::equal(old, entry.data)) {
        // The card holds this very content already: nothing to keep, remove
        // or send.
        return true;
      }
      // The backup is written before anything on the card changes. If the removal or the upload
      // then fails, the old content survives on the PC.
      if (!BackUp(backup, old)) {
        return false;
      }
      if (!ops_.RemoveRemoteFile(full, false)) {
        ui_.ShowMessage(Msg("failed to delete file"));
        return false;
      }
    }
    // A file not found on the card skips the backup and removal and is sent directly.
    if (!ops_.UploadBuffer(entry.Data(), folder, entry.name, false)) {
      if (!ops_.Stopped()) {  // a stop said "process canceled" already
        ui_.ShowMessage(Msg("failed to send file"));
      }
      return false;
    }
    return true;
  }

  // The old file replaces an earlier backup only once it is written whole.
  bool BackUp(const std::filesystem::path& backup, const std::vector<std::uint8_t>& old) {
    switch (ReplaceFile(backup, old)) {
      case ReplaceResult::kOk:
        return true;
      case ReplaceResult::kCreateFailed:
        ui_.ShowMessage(Msg("an error occurred while creating file on PC"));
        return false;
      case ReplaceResult::kWriteFailed:
        ui_.ShowMessage(Msg("an error occurred while writint to file on PC"));
        return false;
    }
    // Reached only for a result outside the listed values.
    return false;
  }

  DeviceOperations& ops_;
  // Taken once from ops.Ui() in the constructor.
  UserInterface& ui_;
  std::string root_;
  std::filesystem::path backupFolder_;
};

}  // namespace

void OnPatch(DeviceOperations& ops, Settings& settings,
             const std::filesystem::path& programFolder) {
  FileDialogRequest request;
  request.title = Msg("Open");
  request.filters = {{Msg("ZQ61 patch file (*.zqt)"), "*.zqt"}};
  request.defaultExtension = "zqt";
  // Uses the stored PATH/ZQT folder, or programFolder/zqt when none is stored.
  request.startFolder = StartFolder(settings.GetString("PATH", "ZQT"), programFolder, "zqt");

  const auto patchPath = ops.Ui().ChooseOpenFile(request);
  // A cancelled dialog changes nothing.
  if (patchPath) {
    PatchChosenFile(ops, settings, programFolder, *patchPath);
  }
}

void PatchChosenFile(DeviceOperations& ops, Settings& settings,
                     const std::filesystem::path& programFolder, const std::string& patchPath) {
  const auto backupFolder = ops.Ui().ChooseFolder(
      Msg("select folder where old files will be backed up"), Utf8OfPath(programFolder));
  // Cancelling the backup folder leaves the card and the settings unchanged.
  if (!backupFolder) {
    return;
  }
  if (!ApplyPatch(ops, patchPath, PathFromUtf8(*backupFolder), true)) {
    return;
  }
  // Saved only after a confirmed run that succeeded, so a declined or failed patch keeps the
  // earlier folder. A patch at `/p/x.zqt` stores `/p`.
  settings.SetString("PATH", "ZQT", FolderOfFile(patchPath));
}

bool ApplyPatch(DeviceOperations& ops, const std::string& patchPath,
                const std::filesystem::path& backupFolder, bool hideAfterwards) {
  UserInterface& ui = ops.Ui();
  HideProgressOnReturn hide(ui, hideAfterwards);

  PatchArchive archive;
  const ArchiveStatus opened = archive.Open(PathFromUtf8(patchPath));
  if (opened != archive_status::kOk) {
    ui.ShowMessage(PatchReadMessage(opened));
    return false;
  }
  // Every entry is checked before the question, so that a hostile entry
  // anywhere in the table leaves the card and the PC as they were.
  for (const ArchiveEntry& entry : archive.Entries()) {
    // Only folder and file entries are checked, the same ones PatchRun acts on.
    if ((entry.IsFolder() || entry.IsFile()) &&
        !BackupPathFor(backupFolder, entry.path, entry.name)) {
      ui.ShowMessage(kReadFailed);
      return false;
    }
  }
  // Converted with replacement characters, for display only.
  const std::string title = Cp949ToUtf8(archive.Header().title);
  if (ui.Ask(Fill(Tr("ready to patch '%s'\ndo you want to progress?"), {title}), Buttons::YesNo) !=
      Answer::Yes) {
    return false;
  }

  // Progress appears only after the user answers Yes. The loop stops at the first failing entry.
  ui.ShowProgress();
  PatchRun run(ops, archive.Header().root, backupFolder);
  for (const ArchiveEntry& entry : archive.Entries()) {
    if (!run.Apply(entry)) {
      return false;
    }
  }
  return true;
}

}  // namespace zq
