/*
 * Keeps a list of MP3 files picked on the PC, each with the console name and version-1 tag as read
 * and as edited, and sends them to the console or saves one back to the PC. AddFiles reads each
 * file into a row; Choose puts a row's edited values into fields_ for the window, Apply checks the
 * window's values and stores them in that row, and Reset restores the values as read. Send and
 * BackUp read each file from disk again and set the edited tag into it before its bytes leave, so
 * edits live only in the rows until then. total_ sums the rows' sizes and is checked against
 * smcFree_ before sending.
 */
#include "mp3/mp3_basket.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "mp3/basket_names.h"
#include "mp3/genre_table.h"
#include "mp3/mp3_basket_texts.h"
#include "mp3/mp3_file.h"
#include "mp3/tag_text.h"
#include "operations/device_operations.h"
#include "operations/settings.h"
#include "operations/user_interface.h"
#include "platform/codepage.h"
#include "platform/user_folders.h"
#include "platform/utf8_path.h"
#include "texts/translate.h"

namespace zq {

namespace {

constexpr std::size_t kTextBytes = 30;
constexpr std::size_t kYearBytes = 4;
// Settings keys under PATH: the MP3 folder last set as default and the folder a backup was last
// saved to.
constexpr const char* kSection = "PATH";
constexpr const char* kMp3Entry = "MP3";
constexpr const char* kBackupEntry = "mp3backup";

std::string WithoutSeparator(const std::string& folder) {
  // Drops one trailing '/', so a row's path reads "/music" whether the browser gave "/music/" or
  // "/music".
  return folder.empty() || folder.back() != '/' ? folder : folder.substr(0, folder.size() - 1);
}

// A field value as the tag stores it: CP949, cut to its width without
// splitting a character, trailing white space removed.
std::string TagValue(const std::string& screenText, std::size_t width) {
  // Cutting comes before trimming, so a cut that ends on a space still loses it: "ABC D" at width
  // 4 is stored as "ABC".
  return TrimTrailingSpace(CutWholeCharacters(ToCp949(screenText), width));
}

std::string ZqFileName(const std::string& consoleName) {
  // An empty console name gives an empty file name rather than ".mp3".
  return consoleName.empty() ? std::string() : consoleName + ".mp3";
}

}  // namespace

Mp3Basket::Mp3Basket(UserInterface& ui, Settings& settings, std::string programFolder,
                     std::int64_t smcFree, std::string consoleFolderLabel)
    : ui_(ui),
      settings_(settings),
      programFolder_(PcFolderBrowser::WithSeparator(std::move(programFolder))),
      smcFree_(smcFree),
      consoleFolderLabel_(std::move(consoleFolderLabel)),
      browser_(DefaultPcFolder()) {
  const std::string stored = settings_.GetString(kSection, kMp3Entry);
  if (!stored.empty()) {
    browser_.SetFolder(stored);
  }
}

std::string Mp3Basket::ConsoleFolderLabel(std::string_view browsedFolder) {
  // Only a folder of the form zq…\mp3\… (case ignored) is kept as the label: "zq:\MP3\ROCK" stays,
  // while "zq:\mp3" and "zq:\GAME\X" give the default.
  if (browsedFolder.size() < 2 || !EqualIgnoringCase(browsedFolder.substr(0, 2), "zq")) {
    return kDefaultConsoleFolder;
  }
  const std::size_t first = browsedFolder.find('\\');
  if (first == std::string_view::npos) {
    return kDefaultConsoleFolder;
  }
  const std::size_t second = browsedFolder.find('\\', first + 1);
  if (second == std::string_view::npos ||
      !EqualIgnoringCase(browsedFolder.substr(first + 1, second - first - 1), "mp3")) {
    return kDefaultConsoleFolder;
  }
  return std::string(browsedFolder);
}

std::int64_t Mp3Basket::FreeSpaceForBasket(bool diskQueryOk, std::uint32_t freeBytes) {
  // A failed disk query counts as no free space, so Send refuses any basket whose total is above
  // zero.
  return diskQueryOk ? std::int64_t{freeBytes} : 0;
}

std::string Mp3Basket::DefaultPcFolder() {
  return PcFolderBrowser::WithSeparator(Utf8OfPath(HomeFolder().generic_u8string()));
}

void Mp3Basket::SetThisFolderAsDefault() {
  settings_.SetString(kSection, kMp3Entry, browser_.Folder());
}

std::string Mp3Basket::ReadFailureText(Mp3Status status, const std::string& path) {
  std::string words(Mp3StatusWords(status));
  if (status == mp3status::kTooShort) {
    // No words of its own: a file of 2 GiB or more is too large, a shorter
    // one cannot hold audio and a tag.
    std::error_code error;
    // A size that cannot be read counts as no audio.
    const auto size = std::filesystem::file_size(PathFromUtf8(path), error);
    words = !error && size >= (std::uintmax_t{1} << 31) ? Mp3StatusWords(mp3status::kTooLarge)
                                                        : Mp3StatusWords(mp3status::kNoAudio);
  }
  // A status without words gives an empty text, which callers still pass to ShowMessage.
  if (words.empty()) {
    return {};
  }
  return Fill(Tr("%s\n%s : %s"), {Tr(words.c_str()), Tr(baskettext::kFileNameLabel), path});
}

bool Mp3Basket::IsListed(const std::string& folder, const std::string& fileName) const {
  const std::string path = WithoutSeparator(folder);
  for (const BasketRow& row : rows_) {
    // Both name and folder ignore case, so "A.MP3" in "/Music/" and "a.mp3" in "/music" are one
    // row.
    if (EqualIgnoringCase(row.pcFileName, fileName) && EqualIgnoringCase(row.path, path)) {
      return true;
    }
  }
  return false;
}

void Mp3Basket::AddFiles(const std::vector<std::string>& names) {
  WaitCursor wait(ui_);
  // Every name is checked before any is read: one non-MP3 name adds none of them.
  for (const std::string& name : names) {
    if (!HasMp3Extension(name)) {
      ui_.ShowMessage(baskettext::kMp3Only);
      return;
    }
  }
  const std::string folder = browser_.Folder();
  for (const std::string& name : names) {
    // A file already listed is skipped without a message.
    if (IsListed(folder, name)) {
      continue;
    }
    const std::string path = folder + name;
    CMp3File file;
    const Mp3Status status = file.ReadMp3(path);
    if (status != mp3status::kOk) {
      ui_.ShowMessage(ReadFailureText(status, path));
      continue;
    }
    BasketRow row;
    BasketEntry& entry = row.entry;
    // The size counts the audio plus the 128-byte version-1 tag Send writes, whether or not the
    // file has one now.
    entry.size = static_cast<std::int64_t>(file.Audio().size()) + 128;
    entry.folder = folder;
    entry.pcBaseName = std::string(BaseNameOf(name));
    TagFields& tag = entry.initial;
    // A base name that the console cannot spell, or that Apply would refuse,
    // counts as missing too: Send would fail part-way on the card.
    const auto consoleName = Utf8ToCp949(entry.pcBaseName);
    if (consoleName && !consoleName->empty() && consoleName->size() <= kConsoleNameBytes &&
        !HasForbiddenNameCharacter(*consoleName)) {
      tag.consoleName = *consoleName;
    } else {
      tag.state |= basketstate::kNoConsoleName;
    }
    if (!file.HasFlag(CMp3File::kId3v1Flag)) {
      tag.state |= basketstate::kNoTag;
    }
    tag.title = ReadTagText(file.Title());
    tag.artist = ReadTagText(file.Artist());
    tag.album = ReadTagText(file.Album());
    tag.year = ReadTagText(file.Year());
    tag.comment = ReadTagText(file.Comment());
    tag.genre = file.SignedGenre();
    // edited starts as a copy of initial; Reset goes back to it.
    entry.edited = entry.initial;

    row.pcFileName = name;
    row.path = WithoutSeparator(folder);
    RefreshRow(row);
    total_ += entry.size;
    rows_.push_back(std::move(row));
  }
}

void Mp3Basket::RefreshRow(BasketRow& row) {
  row.zqFileName = ZqFileName(row.entry.edited.consoleName);
  row.icon = row.entry.edited.state & 3;
}

void Mp3Basket::Show(const BasketEntry& entry) {
  const TagFields& tag = entry.edited;
  // The PC file is rebuilt from folder and base name with a lower-case ".mp3", which can differ in
  // case from the listed name.
  fields_.pcFile = entry.folder + entry.pcBaseName + ".mp3";
  fields_.consoleName = Cp949ToUtf8(tag.consoleName);
  fields_.size = entry.size;
  fields_.title = Cp949ToUtf8(tag.title);
  fields_.artist = Cp949ToUtf8(tag.artist);
  fields_.album = Cp949ToUtf8(tag.album);
  fields_.year = Cp949ToUtf8(tag.year);
  // A genre outside the table shows as no selection (-1).
  fields_.genreSelection = GenreTable::Contains(tag.genre) ? tag.genre : -1;
  fields_.comment = Cp949ToUtf8(tag.comment);
}

void Mp3Basket::Choose(std::optional<std::size_t> row) {
  // An absent or out-of-range row clears the choice and leaves fields_ as they were.
  if (!row || *row >= rows_.size()) {
    chosen_.reset();
    return;
  }
  chosen_ = row;
  Show(rows_[*row].entry);
}

std::string Mp3Basket::CopyPcFileName() const {
  if (!chosen_) {
    return {};
  }
  // Built from fields_.pcFile, so it follows the row last shown; the base name goes to CP949, cut
  // in whole characters to kConsoleNameBytes.
  return Cp949ToUtf8(ConsoleNameFromPcFile(fields_.pcFile));
}

bool Mp3Basket::Apply(const FieldValues& taken) {
  if (!chosen_) {
    return false;
  }
  // The typed name is cut before the checks, so an over-long name is taken shortened, not refused.
  const std::string name = CutWholeCharacters(ToCp949(taken.consoleName), kConsoleNameBytes);
  if (name.empty()) {
    ui_.ShowMessage(baskettext::kTypeFileName);
    return false;
  }
  if (HasForbiddenNameCharacter(name)) {
    ui_.ShowMessage(baskettext::kInvalidFileName);
    return false;
  }
  const std::string zqName = ZqFileName(name);
  // The first row with the same ".mp3" name decides: a match on another row refuses, a match on
  // the chosen row itself passes.
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (EqualIgnoringCaseCp949(rows_[i].zqFileName, zqName)) {
      if (i != *chosen_) {
        ui_.ShowMessage(baskettext::kSameFileInList);
        return false;
      }
      break;
    }
  }
  // An empty title or artist is kept only when the user answers Yes; any other answer leaves the
  // row unchanged.
  if (taken.title.empty() && ui_.Ask(baskettext::kNoTitle, Buttons::YesNo) != Answer::Yes) {
    return false;
  }
  if (taken.artist.empty() && ui_.Ask(baskettext::kNoMusician, Buttons::YesNo) != Answer::Yes) {
    return false;
  }
  BasketRow& row = rows_[*chosen_];
  TagFields& tag = row.entry.edited;
  tag.consoleName = name;
  tag.title = TagValue(taken.title, kTextBytes);
  tag.artist = TagValue(taken.artist, kTextBytes);
  tag.album = TagValue(taken.album, kTextBytes);
  tag.year = TagValue(taken.year, kYearBytes);
  tag.genre = GenreTable::Contains(taken.genreSelection) ? taken.genreSelection : -1;
  tag.comment = TagValue(taken.comment, kTextBytes);
  // Marks the row ready whatever flags it had, which is what Send and BackUp require.
  tag.state = basketstate::kReady;
  RefreshRow(row);
  // fields_ keeps the window's values as typed, not the cut CP949 forms stored in the tag.
  fields_ = taken;
  return true;
}

void Mp3Basket::Reset() {
  if (!chosen_) {
    return;
  }
  BasketRow& row = rows_[*chosen_];
  row.entry.edited = row.entry.initial;
  Show(row.entry);
  RefreshRow(row);
}

void Mp3Basket::Remove(std::size_t row) {
  if (row >= rows_.size()) {
    return;
  }
  // The choice and shown fields are cleared whichever row is removed.
  total_ -= rows_[row].entry.size;
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
  fields_ = FieldValues();
  chosen_.reset();
}

void Mp3Basket::MoveRow(std::size_t dragged, std::size_t target) {
  if (dragged >= rows_.size() || target >= rows_.size() || dragged == target) {
    return;
  }
  // A copy goes in at the target's place, then the dragged row goes.
  const std::size_t removed = dragged > target ? dragged + 1 : dragged;
  BasketRow copy = rows_[dragged];
  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(target), std::move(copy));
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(removed));
  if (chosen_) {
    if (*chosen_ == dragged) {
      // The moved row lands at target when dragged up and at target - 1 when dragged down.
      chosen_ = dragged > target ? target : target - 1;
    } else {
      // Another row shifts by the insert, then back by the erase: with dragged 3, target 1, a
      // chosen 2 becomes 3 and a chosen 4 stays 4.
      std::size_t at = *chosen_ >= target ? *chosen_ + 1 : *chosen_;
      chosen_ = at > removed ? at - 1 : at;
    }
  }
}

bool Mp3Basket::ReadTagged(const BasketRow& row, CMp3File& file) {
  // Reads the file as it is on disk now; the row's path has no trailing '/'.
  const std::string path = row.path + "/" + row.pcFileName;
  const Mp3Status status = file.ReadMp3(path);
  if (status != mp3status::kOk) {
    ui_.ShowMessage(ReadFailureText(status, path));
    return false;
  }
  const TagFields& tag = row.entry.edited;
  // Whatever tags the file had, the version-2 flag is cleared and the version-1 flag set before
  // the edited fields are put in.
  file.ClearFlag(CMp3File::kId3v2Flag);
  file.SetFlag(CMp3File::kId3v1Flag);
  file.SetV1Field(V1Field::kMarker, {});
  file.SetV1Field(V1Field::kTitle, tag.title);
  file.SetV1Field(V1Field::kArtist, tag.artist);
  file.SetV1Field(V1Field::kAlbum, tag.album);
  file.SetV1Field(V1Field::kYear, tag.year);
  file.SetV1Genre(tag.genre);
  file.SetV1Field(V1Field::kComment, tag.comment);
  return true;
}

bool Mp3Basket::Send(DeviceOperations& operations) {
  // Nothing is sent unless every row is kReady and the whole basket, 128 bytes per tag included,
  // fits in smcFree_.
  for (const BasketRow& row : rows_) {
    if (row.entry.edited.state != basketstate::kReady) {
      ui_.ShowMessage(baskettext::kInvalidFileInList);
      return false;
    }
  }
  if (total_ > smcFree_) {
    ui_.ShowMessage(baskettext::kInsufficientSpace);
    return false;
  }
  // Rows go from last to first; a failure stops there, leaving rows above it unsent while those
  // below are already on the console.
  for (std::size_t i = rows_.size(); i-- > 0;) {
    const BasketRow& row = rows_[i];
    std::vector<std::uint8_t> bytes;
    {
      // The file lives only in this block, so only its serialized bytes are held during the
      // upload.
      CMp3File file;
      if (!ReadTagged(row, file)) {
        return false;
      }
      bytes.resize(file.Mp3ByteCount());
      file.SerializeMp3(bytes);
    }
    if (!operations.UploadBuffer(bytes, kSendFolder, ZqFileName(row.entry.edited.consoleName),
                                 true)) {
      if (!operations.Stopped()) {  // a stop said "process canceled" already
        ui_.ShowMessage(baskettext::kFailedToSend);
      }
      return false;
    }
  }
  ui_.ShowMessage(baskettext::kCompleted);
  return true;
}

bool Mp3Basket::BackUp() {
  if (!chosen_) {
    return false;
  }
  const BasketRow& row = rows_[*chosen_];
  if (row.entry.edited.state != basketstate::kReady) {
    ui_.ShowMessage(baskettext::kInvalidMp3File);
    return false;
  }
  FileDialogRequest request;
  request.title = baskettext::kSaveTitle;
  request.filters = {{baskettext::kMp3FileFilter, baskettext::kMp3Pattern}};
  request.defaultExtension = "mp3";
  // The last backup folder is offered first, else the program folder's "mp3".
  request.startFolder = settings_.GetString(kSection, kBackupEntry);
  if (request.startFolder.empty()) {
    request.startFolder = programFolder_ + "mp3";
  }
  request.proposedName = Cp949ToUtf8(row.zqFileName);
  const std::optional<std::string> target = ui_.ChooseSaveFile(request);
  if (!target) {
    return false;
  }
  // The folder is remembered before the file is read or written, so it is kept even when that
  // fails; a target in the root stores "/".
  const std::size_t slash = target->rfind('/');
  if (slash != std::string::npos) {
    settings_.SetString(kSection, kBackupEntry, slash == 0 ? "/" : target->substr(0, slash));
  }
  CMp3File file;
  if (!ReadTagged(row, file)) {
    return false;
  }
  if (file.WriteMp3(*target) != mp3status::kOk) {
    ui_.ShowMessage(baskettext::kFailedToWrite);
    return false;
  }
  ui_.ShowMessage(baskettext::kCompleted);
  return true;
}

}  // namespace zq
