/*
 * Installs package files onto the console's card. OnInstall asks for a file, InstallChosenFile
 * picks the commercial or free installer by extension, and each installer reads its archive, asks
 * the person to confirm by title, then creates folders and sends files through DeviceOperations.
 * The first failing step ends the install with false, and nothing already sent is removed. A
 * failed or refused install returns before the package folder setting is saved.
 */
#include "packages/install.h"

#include "packages/archive_reader.h"
#include "packages/commercial_package.h"
#include "packages/existence_check.h"
#include "packages/hide_progress.h"
#include "packages/package_paths.h"
#include "platform/codepage.h"
#include "platform/utf8_path.h"
#include "texts/translate.h"

namespace zq {
namespace {

constexpr const char* kGameFolder = "zq:\\game";

// The messages of a package file that cannot be read, free or commercial.
const char* PackageReadMessage(ArchiveStatus result) {
  // Any other status, including kOk if it were passed, gets the unknown-error text; callers pass
  // only failures.
  switch (result) {
    case archive_status::kBadMagic:
      return Msg("invalid file format");
    case archive_status::kOpenFailed:
      return Msg("failed to open file");
    case archive_status::kShortRead:
      return Msg("failed to read data from file");
    default:
      return Msg("unknown error has occurred");
  }
}

// Places one free-package entry under the header's root: the folder is `root` plus the entry's
// path, and its full path adds a backslash and the entry's name. An entry that is neither folder
// nor file is passed over with true.
bool InstallFreeEntry(DeviceOperations& ops, const std::string& root, const ArchiveEntry& entry) {
  const std::string folder = root + entry.path;
  const std::string full = folder + "\\" + entry.name;
  if (entry.IsFolder()) {
    bool found = false;
    // The parent is given with a trailing backslash and the entry's name apart. A failing check
    // ends the whole install before anything is created.
    if (!CheckEntryExists(ops, folder + "\\", entry.name, true, found)) {
      return false;
    }
    // Short-circuit: a folder already listed is kept as it is, and only a missing one is created.
    return found || ops.CreateRemoteFolder(full, false);
  }
  if (entry.IsFile()) {
    // An existing file is sent all the same; the card decides.
    bool found = false;
    // The found result is not used for files, but a failing check still stops the install.
    if (!CheckEntryExists(ops, folder + "\\", entry.name, false, found)) {
      return false;
    }
    if (!ops.UploadBuffer(entry.Data(), folder, entry.name, false)) {
      if (!ops.Stopped()) {  // a stop said "process canceled" already
        ops.Ui().ShowMessage(Msg("failed to send file"));
      }
      return false;
    }
  }
  return true;
}

}  // namespace

// The start folder comes from the saved "PATH"/"Package" setting, the program folder and its
// "package" subfolder. Cancelling the dialog does nothing.
void OnInstall(DeviceOperations& ops, Settings& settings,
               const std::filesystem::path& programFolder) {
  FileDialogRequest request;
  request.title = Msg("Open");
  request.filters = {
      {Msg("all available ZQ61 package files (*zpk, *.fpk)"), "*.zpk;*.fpk"},
      {Msg("ZQ61 commercial package file (*.zpk)"), "*.zpk"},
      {Msg("ZQ61 free package file (*.fpk)"), "*.fpk"},
  };
  request.defaultExtension = "zpk";
  request.startFolder =
      StartFolder(settings.GetString("PATH", "Package"), programFolder, "package");

  const auto chosen = ops.Ui().ChooseOpenFile(request);
  if (chosen) {
    InstallChosenFile(ops, settings, *chosen);
  }
}

// The extension is compared ignoring case, so "GAME.ZPK" goes to the commercial installer.
void InstallChosenFile(DeviceOperations& ops, Settings& settings, const std::string& chosen) {
  const std::string extension = ExtensionOf(chosen);
  if (EqualsIgnoringCase(extension, "zpk")) {
    if (!InstallCommercialPackage(ops, chosen, true)) {
      return;
    }
  } else if (EqualsIgnoringCase(extension, "fpk")) {
    if (!InstallFreePackage(ops, chosen, true)) {
      return;
    }
  }
  settings.SetString("PATH", "Package", FolderOfFile(chosen));
}

bool InstallFreePackage(DeviceOperations& ops, const std::string& path, bool hideAfterwards) {
  UserInterface& ui = ops.Ui();
  // `hide` lives until the function returns, so every return below runs its destructor.
  HideProgressOnReturn hide(ui, hideAfterwards);

  PackageArchive archive;
  const ArchiveStatus opened = archive.Open(PathFromUtf8(path));
  if (opened != archive_status::kOk) {
    ui.ShowMessage(PackageReadMessage(opened));
    return false;
  }
  // The header's title is in CP949; the question text must be UTF-8.
  const std::string title = Cp949ToUtf8(archive.Header().title);
  if (ui.Ask(Fill(Tr("do you want to install '%s'?"), {title}), Buttons::YesNo) != Answer::Yes) {
    return false;
  }

  // The window is shown once for all entries and stays up between them.
  ui.ShowProgress();
  const std::string& root = archive.Header().root;
  // Entries are installed in archive order, and the first entry that fails ends the loop.
  for (const ArchiveEntry& entry : archive.Entries()) {
    if (!InstallFreeEntry(ops, root, entry)) {
      return false;
    }
  }
  return true;
}

// The entries are installed first, then Program1 goes to the game folder and Program2 to the
// package's own target folder.
bool InstallCommercialPackage(DeviceOperations& ops, const std::string& path, bool hideAfterwards) {
  // Every transfer below shows and hides the progress window itself.
  UserInterface& ui = ops.Ui();
  CommercialPackage package;
  const ArchiveStatus loaded = package.Load(PathFromUtf8(path));
  if (loaded != archive_status::kOk) {
    ui.ShowMessage(PackageReadMessage(loaded));
    return false;
  }
  const std::string title = Cp949ToUtf8(package.Title());
  if (ui.Ask(Fill(Tr("ready to install '%s'.\ndo you want to progress?"), {title}),
             Buttons::YesNo) != Answer::Yes) {
    return false;
  }

  for (const ArchiveEntry& entry : package.Entries()) {
    if (entry.IsFolder()) {
      // The path is the folder's full console path; an existing folder makes
      // CreateRemoteFolder refuse, as it says.
      if (!ops.CreateRemoteFolder(entry.path, true)) {
        return false;
      }
    } else if (entry.IsFile()) {
      if (!ops.UploadBuffer(entry.Data(), entry.path, entry.name, true)) {
        return false;
      }
    }
  }
  // Program1 always goes to "zq:\game", whatever TargetFolder names.
  if (!ops.UploadBuffer(package.Program1().Data(), kGameFolder, package.Program1().name, true)) {
    return false;
  }
  if (!ops.UploadBuffer(package.Program2().Data(), package.TargetFolder(), package.Program2().name,
                        true)) {
    return false;
  }
  // With hideAfterwards false, the window is left as the last transfer left it.
  if (hideAfterwards) {
    ui.HideProgress();
  }
  ui.ShowMessage(Msg("installed successfully"));
  return true;
}

}  // namespace zq
