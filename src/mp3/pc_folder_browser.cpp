/*
 * Keeps one current folder, always stored ending in '/', and turns what it holds into rows for a
 * file list. List reads the folder afresh on each call and returns, in order, a parent row (except
 * at "/"), the subfolders, the MP3 files with a size in kilobytes, and then the volume roots. Open
 * moves the current folder to a row's path, so the caller has to refill its list after Open
 * returns true.
 */
#include "mp3/pc_folder_browser.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "mp3/basket_names.h"
#include "platform/utf8_path.h"

namespace zq {

namespace fs = std::filesystem;

PcFolderBrowser::PcFolderBrowser(std::string folder) : folder_(WithSeparator(std::move(folder))) {}

void PcFolderBrowser::SetFolder(std::string folder) {
  folder_ = WithSeparator(std::move(folder));
}

// An empty string becomes "/", and "/music" becomes "/music/"; a path that already ends in '/' is
// returned unchanged.
std::string PcFolderBrowser::WithSeparator(std::string folder) {
  if (folder.empty() || folder.back() != '/') {
    folder.push_back('/');
  }
  return folder;
}

std::string PcFolderBrowser::ParentOf(const std::string& folder) {
  if (folder.size() <= 1) {
    return "/";
  }
  // The search starts before the trailing slash, so "/a/b/" finds the slash at index 2 and gives
  // "/a/". A folder with no earlier slash, or one of a single character, gives "/".
  const std::size_t slash = folder.rfind('/', folder.size() - 2);
  return slash == std::string::npos ? "/" : folder.substr(0, slash + 1);
}

std::vector<PcRow> PcFolderBrowser::List(const std::vector<std::string>& volumeRoots) const {
  std::vector<PcRow> folders;
  std::vector<PcRow> files;
  std::error_code error;
  // A read error ends the loop without a report, so an unreadable folder lists only its parent and
  // volume rows.
  for (fs::directory_iterator it(PathFromUtf8(folder_), error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = Utf8OfPath(it->path().filename());
    std::error_code typeError;
    if (it->is_directory(typeError)) {
      folders.push_back({PcRow::Kind::kFolder, name, {}, folder_ + name + "/"});
      continue;
    }
    // Hidden files (a leading dot here) and anything but regular files stay out.
    if (!it->is_regular_file(typeError) || name.starts_with('.') || !HasMp3Extension(name)) {
      continue;
    }
    const auto bytes = it->file_size(typeError);
    // A size that cannot be read shows as 0KB and the file still appears; the division rounds
    // down, so 1536 bytes shows as "1KB".
    const std::uintmax_t kilobytes = typeError ? 0 : bytes / 1024;
    files.push_back(
        {PcRow::Kind::kMp3File, name, std::to_string(kilobytes) + "KB", folder_ + name});
  }
  // Listed in name order, as the PC's own file system returns them.
  const auto byName = [](const PcRow& a, const PcRow& b) { return a.name < b.name; };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);

  std::vector<PcRow> rows;
  if (folder_ != "/") {
    rows.push_back({PcRow::Kind::kParent, "..", {}, ParentOf(folder_)});
  }
  rows.insert(rows.end(), folders.begin(), folders.end());
  rows.insert(rows.end(), files.begin(), files.end());
  for (const std::string& root : volumeRoots) {
    const std::string rootFolder = WithSeparator(root);
    // A volume that contains the current folder is left out: at "/mnt/usb/music/" the volume
    // "/mnt/usb" gets no row.
    if (folder_.starts_with(rootFolder)) {
      continue;
    }
    rows.push_back({PcRow::Kind::kVolume, "[" + root + "]", {}, rootFolder});
  }
  return rows;
}

bool PcFolderBrowser::Open(const PcRow& row) {
  // A file row does not change the folder; false tells the caller that its list is still current.
  if (row.kind == PcRow::Kind::kMp3File) {
    return false;
  }
  folder_ = WithSeparator(row.fullPath);
  return true;
}

}  // namespace zq
