#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "link/link_session.h"
#include "operations/status_messages.h"
#include "operations/user_interface.h"

namespace zq {

// The user-level operations on the console: each shows its own messages
// through the user interface and returns true on success.
//
// Paths: console paths begin with "zq" (ignoring case), use backslashes and
// are CP949 bytes; PC paths are UTF-8 in the platform's own form, a folder
// ending in the platform's separator. `CopyList` entries follow the same
// rule (a folder ends in its separator, a file does not).
class DeviceOperations {
 public:
  DeviceOperations(LinkSession& link, UserInterface& ui);

  LinkSession& Link() { return link_; }
  UserInterface& Ui() { return ui_; }

  // Connect, disconnect and the disk-space display.
  bool ConnectDevice();
  bool DisconnectDevice();
  bool ShowDiskInfo(std::uint32_t& total, std::uint32_t& used, std::uint32_t& free);
  bool ShowDiskInfo();

  // The progress callbacks of every transfer; both return status::kGoOn.
  // The start record's name is a console name (CP949), shown in UTF-8. The
  // transfers below show the name the person knows instead (the PC name).
  int TransferStarted(const TransferStart& start);
  int TransferProgressed(const TransferProgress& progress);

  // Copy between PC and console. `target` ends in its separator. CopyItems
  // refuses a copy within one side; otherwise it reports failures by message,
  // refreshes the views and returns true.
  bool CopyItems(const std::vector<std::string>& copyList, const std::string& target);
  bool UploadItems(const std::vector<std::string>& copyList, const std::string& consoleTarget,
                   bool hideAfterwards);
  bool DownloadItems(const std::vector<std::string>& copyList, const std::string& pcTarget,
                     bool hideAfterwards);
  bool UploadFolder(const std::string& pcFolder, const std::string& consoleParent);
  bool DownloadFolder(const std::string& consoleFolder, const std::string& pcParent);
  bool UploadFile(const std::string& pcPath, const std::string& consoleFolder, bool hideAfterwards);
  // `fileName` is the PC name (UTF-8); one that could leave `pcFolder` ("..",
  // a separator) is refused. An existing PC file is replaced only once whole.
  bool DownloadFile(const std::string& consolePath, const std::string& pcFolder,
                    const std::string& fileName, bool hideAfterwards);
  // `fileName` and `displayName` are console names (CP949 bytes).
  bool UploadBuffer(std::span<const std::uint8_t> bytes, const std::string& consoleFolder,
                    const std::string& fileName, bool hideAfterwards);
  bool DownloadToMemory(const std::string& consolePath, const std::string& displayName,
                        bool hideAfterwards, std::vector<std::uint8_t>& out);

  // The card's 8.3 rules, checked on the name's CP949 bytes; each refusal is
  // shown as "%s\n%s : %s". Given the console folder the item goes into,
  // each also refuses a card path the link could not name again later
  // (CheckCardPath), the folder's content included.
  bool CheckFileName(const std::string& pcFileName, const std::string& consoleFolder = {});
  bool CheckFolderNames(const std::string& pcFolderPath, const std::string& consoleParent = {});
  // Whether the link can read and remove the card file (or list and remove
  // the folder) at `consolePath` (CP949) once it exists; shows "too long
  // path" with the path when it cannot. Made before a folder is created or a
  // file sent: the console would take them, and nothing could reach them after.
  bool CheckCardPath(const std::string& consolePath, bool isFolder);
  // Refuses two items bound for one card folder (the selection's items, or
  // the content of one of its PC folders) whose names the card, which
  // ignores case, would take for one; shown as "%s\n%s : %s" with both paths.
  bool CheckCaseCollisions(const std::vector<std::string>& copyList);

  // What a copy (UploadItems, DownloadItems) does with what is at its target
  // already. A file of the same name is written over only as the person
  // answers AskReplace. Merging (the command line's --merge, the window's
  // Merge) also copies into folders that exist, where a file of the same
  // size that is not older than its source (TargetIsCurrent) is skipped
  // without a question; without it such a folder stops the copy, unless the
  // person answers its message with Merge.
  void SetMergeCopies(bool merge) { mergeCopies_ = merge; }
  // The files the last copy wrote and skipped, and whether the person
  // stopped it (at the question, or while a file moved).
  struct CopyTally {
    int copied = 0;
    int skipped = 0;
    bool stopped = false;
  };
  const CopyTally& LastCopyTally() const { return tally_; }

  // Folders, removal and format. The tree hooks (AddFolderNode,
  // RemoveFolderNode) run only once the console confirmed the change, with
  // the console path (CP949) followed by a backslash.
  bool CreateRemoteFolder(const std::string& fullPath, bool hideAfterwards);
  // The same; a folder of that name there already is reported through
  // `exists` instead of its message.
  bool CreateRemoteFolder(const std::string& fullPath, bool hideAfterwards, bool& exists);
  bool RemoveRemoteFile(const std::string& fullPath, bool hideAfterwards);
  bool RemoveRemoteFolder(const std::string& fullPathWithoutSeparator, bool hideAfterwards);
  bool RemoveRemoteItems(const std::vector<std::string>& removalList, bool hideAfterwards);
  bool FormatCardWithPrompt(bool hideAfterwards);

  // The PC file of the last file transfer that failed on the PC's side
  // (opening, reading, creating or writing it), with the system's reason
  // (errno, 0 when there is none); empty after a transfer that did not.
  struct PcFailure {
    std::string path;
    int error = 0;
  };
  const std::optional<PcFailure>& LastPcFailure() const { return pcFailure_; }

  // Whether the last transfer ended because the person stopped it: its
  // "process canceled" was shown, and callers add no message of their own.
  bool Stopped() const { return stopped_; }

 private:
  // Remembers `path` as the failed PC file when `result` is a failure of the
  // PC's side of a transfer.
  void NotePcFailure(Status result, const std::string& path);
  // Shows the family's message for a failing status, hides the progress
  // window when asked, and returns false.
  bool Fail(StatusFamily family, Status status, bool hideAfterwards);
  bool FailWith(const std::string& message, bool hideAfterwards);
  void HideIf(bool hideAfterwards);
  // Animation kind 1, the window shown, the bar at 0: the start of every transfer.
  void PrepareTransferWindow();
  // The start callback of a transfer whose file the person knows as `shownName` (UTF-8).
  StartCallback StartShowing(std::string shownName);
  PacketCallback ProgressShowing();
  bool ReadDiskInfo(std::uint32_t& total, std::uint32_t& used, std::uint32_t& free);

  // A copy's files that meet a name already taken (copy_conflicts.cpp).
  enum class Existing { Write, Skip, Stop };
  void BeginCopyJob();
  // `source` names the file the copy brings (its PC or console path).
  Existing OnExistingFile(const ReplaceQuestion& question, const std::string& source);
  // One file of a copy into a card folder whose entries are `present`, or
  // into a PC folder; false when it failed or the person stopped the copy.
  bool CopyFileToCard(const std::string& pcPath, const std::string& consoleFolder,
                      const EntryList& present);
  bool CopyFileToPc(const std::string& consolePath, const RemoteEntry* listed,
                    const std::string& pcFolder, const std::string& fileName);
  // A card folder for a folder of the copy: created, or when merging the one
  // there already; `present` gets what it holds.
  bool EnterCardFolder(const std::string& consoleFolder, EntryList& present);
  // The same on the PC: false, said, when it can be neither created nor
  // merged into.
  bool EnterPcFolder(const std::string& pcFolder);
  // The person in control (transfer_control.cpp). A step shows its caption,
  // line and animation with an empty counter and bar, so nothing of an
  // earlier step stays in the window, and offers the Stop when it can stop.
  void ShowStep(const std::string& caption, const std::string& line, Animation kind,
                bool stoppable = false);
  // The callbacks' shared part: texts, the job's counts, and -3 once the
  // person asked to stop.
  int Started(const std::string& shownName, std::uint32_t size);
  int Progressed(const TransferProgress& progress);
  // What the card listed under a name before a send over it: nullopt when
  // the listing could not be read, an empty entry when the name was free.
  using ListedBefore = std::optional<std::optional<RemoteEntry>>;
  ListedBefore ListBeforeSend(const std::string& consoleFolder, const std::string& cardName);
  // After a send that was stopped or failed once data went out: the card's
  // listing decides. The file listed before, unchanged, is left alone (true);
  // anything else under the name is removed, after a failure only when it
  // is not of the whole size sent (a part).
  bool SettleUnfinishedSend(const std::string& consoleFolder, const std::string& cardName,
                            const ListedBefore& before, std::uint64_t size, Status result);
  // A send's status shown: the family's message, and when the card still
  // holds the old file, a word saying so.
  bool FailSend(Status result, bool oldFileKept, const std::string& shownPath, bool hideAfterwards);
  Status SendToCard(const std::string& consoleFolder, const std::string& cardName,
                    std::uint64_t size, const std::function<Status()>& send, bool& oldFileKept);
  // A file left as it was by a copy: counted, told, and taken out of the job.
  void NoteSkipped(const ReplaceQuestion& question, const std::string& source);
  void TakeOutOfJob(std::uint64_t bytes);
  // Before the first file of a target folder moves, merging takes out of the
  // job the files it will leave as they are, so every count shown is of what
  // moves: the PC files bound for a card folder listing `present`, or one
  // source whose target's facts are known.
  void DiscountCurrentOnCard(const std::vector<std::string>& pcFiles, const EntryList& present);
  void DiscountCurrent(const std::string& source, const FileFacts& target,
                       const FileFacts& sourceFacts);
  // A file of a copy written (ok), or not: a stop inside it stops the copy.
  void CountCopied(bool ok);
  // The job of a copy list of a folder or of several items, walked before
  // the first write and shown. A download's walk lists the card, and keeps
  // each folder's listing for the copy that follows (one listing per
  // folder); false when a listing failed (its message shown).
  void BeginUploadJob(const std::vector<std::string>& copyList);
  bool BeginDownloadJob(const std::vector<std::string>& copyList);
  // A listing of the walk when there is one, else the console's.
  Status ListForCopy(const std::string& consoleFolder, EntryList& entries);
  void EndJob();
  // Ends the job however the copy returns.
  struct JobEnd {
    DeviceOperations& ops;
    ~JobEnd() { ops.EndJob(); }
  };

  LinkSession& link_;
  UserInterface& ui_;
  std::optional<PcFailure> pcFailure_;
  bool mergeCopies_ = false;
  bool merging_ = false;              // this copy merges: the option, or the person's Merge
  ListedBefore listedBefore_;         // the next send's target, when the copy listed it
  std::set<std::string> discounted_;  // sources taken out of the job before their turn
  std::optional<ReplaceAnswer> standingAnswer_;  // Replace all or Skip all
  CopyTally tally_;
  std::optional<JobProgress> job_;
  std::uint64_t jobBase_ = 0;                // the job's bytes before the file moving now
  std::map<std::string, EntryList> walked_;  // listings of a download's walk, by folder
  bool stopped_ = false;
  bool dataSent_ = false;  // a packet of the file's data went out
};

}  // namespace zq
