/*
 * Handles a file opened from the desktop. It judges the file's kind by its extension, or failing
 * that by its first four bytes, then hands it to the free or commercial installer or to the
 * patcher, or shows an invalid-format message. As after the install dialog, the package folder is
 * remembered only when an install returns true.
 */
#include "packages/opened_file.h"

#include <array>
#include <fstream>
#include <string_view>

#include "packages/archive_reader.h"
#include "packages/commercial_package.h"
#include "packages/install.h"
#include "packages/package_paths.h"
#include "packages/patch.h"
#include "platform/utf8_path.h"
#include "texts/text_mark.h"

namespace zq {

namespace {

constexpr std::string_view kUnknownFileMessage = Msg("invalid file format");

// A file that cannot be opened or holds fewer than four bytes yields an empty string.
std::string MagicOf(const std::string& path) {
  std::array<char, 4> bytes{};
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  if (!in.read(bytes.data(), bytes.size())) {
    return {};
  }
  return std::string(bytes.data(), bytes.size());
}

}  // namespace

OpenedFileKind KindOfOpenedFile(const std::string& path) {
  // Only the file name's own extension counts, since filename() drops the folders, so a dot in a
  // folder name is ignored.
  const std::string extension = ExtensionOf(Utf8OfPath(PathFromUtf8(path).filename()));
  if (EqualsIgnoringCase(extension, "fpk")) {
    return OpenedFileKind::kFreePackage;
  }
  if (EqualsIgnoringCase(extension, "zpk")) {
    return OpenedFileKind::kCommercialPackage;
  }
  if (EqualsIgnoringCase(extension, "zqt")) {
    return OpenedFileKind::kPatch;
  }
  // The extension wins over content: only files without one of the three extensions are read at
  // all.
  const std::string magic = MagicOf(path);
  if (magic == kPackageMagic) {
    return OpenedFileKind::kFreePackage;
  }
  if (magic == kCommercialMagic) {
    return OpenedFileKind::kCommercialPackage;
  }
  if (magic == kPatchMagic) {
    return OpenedFileKind::kPatch;
  }
  return OpenedFileKind::kUnknown;
}

void OpenFileFromDesktop(DeviceOperations& ops, Settings& settings,
                         const std::filesystem::path& programFolder, const std::string& path) {
  const OpenedFileKind kind = KindOfOpenedFile(path);
  switch (kind) {
    case OpenedFileKind::kFreePackage:
    case OpenedFileKind::kCommercialPackage: {
      // As "&Install" after its dialog: the folder is remembered once installed.
      if (kind == OpenedFileKind::kFreePackage ? InstallFreePackage(ops, path, true)
                                               : InstallCommercialPackage(ops, path, true)) {
        settings.SetString("PATH", "Package", FolderOfFile(path));
      }
      return;
    }
    case OpenedFileKind::kPatch:
      PatchChosenFile(ops, settings, programFolder, path);
      return;
    case OpenedFileKind::kUnknown:
      // The message is a string_view and is copied into a std::string for ShowMessage.
      ops.Ui().ShowMessage(std::string(kUnknownFileMessage));
      return;
  }
}

}  // namespace zq
