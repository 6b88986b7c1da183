#include "platform/pc_subfolders.h"

#include "platform/local_file.h"
#include "platform/utf8_path.h"
#include "platform/windows/win_files.h"

namespace zq {

namespace {

bool IsDotOrDotDot(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

bool IsFolder(const std::filesystem::path& path) {
  const std::optional<LocalFileInfo> info = LocalFileInfoOf(path);
  return info && info->kind == LocalFileInfo::Kind::kFolder;
}

}  // namespace

bool HasSubfolder(const std::string& path) {
  if (path.empty()) {
    return false;
  }
  const std::filesystem::path folder = PathFromUtf8(path);
  if (!IsFolder(folder)) {
    return false;
  }
  // The listing gives each name's attributes: a folder is told at once; only
  // a link (a symbolic link or a junction) is followed to see what it names.
  WIN32_FIND_DATAW entry{};
  const HANDLE listing = ::FindFirstFileExW((folder / L"*").c_str(), FindExInfoBasic, &entry,
                                            FindExSearchNameMatch, nullptr, 0);
  if (listing == INVALID_HANDLE_VALUE) {
    return false;
  }
  bool found = false;
  do {
    if (IsDotOrDotDot(entry.cFileName)) {
      continue;
    }
    const bool link = (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !link) {
      found = true;
    } else if (link && IsFolder(folder / entry.cFileName)) {
      found = true;
    }
  } while (!found && ::FindNextFileW(listing, &entry));
  ::FindClose(listing);
  return found;
}

}  // namespace zq
