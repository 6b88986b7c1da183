/*
 * Lists and queries Windows drive letters. ListDrives fetches the system's NUL-separated root
 * list, DriveRootsOf keeps only letter roots, and KindOfRoot classifies each root by GetDriveTypeW
 * so that absent ones are dropped. AskDrive reads one drive's label and sizes while system error
 * boxes are suppressed, and DriveKindName gives the translated generic name for a kind.
 */
#include "platform/windows/drive_list.h"

#include <algorithm>

#include "platform/windows/wide_text.h"
#include "platform/windows/windows_api.h"
#include "texts/translate.h"

namespace zq {

namespace {

DriveKind KindOfType(UINT type) {
  switch (type) {
    // No volume is mounted at that root; ListDrives drops such roots and AskDrive stops there.
    case DRIVE_NO_ROOT_DIR:
      return DriveKind::Absent;
    case DRIVE_REMOVABLE:
      return DriveKind::Removable;
    case DRIVE_FIXED:
      return DriveKind::Fixed;
    case DRIVE_REMOTE:
      return DriveKind::Network;
    case DRIVE_CDROM:
      return DriveKind::Optical;
    case DRIVE_RAMDISK:
      return DriveKind::RamDisk;
    default:
      return DriveKind::Unknown;
  }
}

DriveKind KindOfRoot(const std::wstring& root) {
  return KindOfType(GetDriveTypeW(root.c_str()));
}

}  // namespace

std::vector<std::string> DriveRootsOf(std::wstring_view answer) {
  std::vector<std::string> roots;
  while (!answer.empty()) {
    const std::size_t end = answer.find(L'\0');
    const std::wstring_view root = answer.substr(0, end);
    if (root.empty()) {
      break;
    }
    const bool letter =
        (root[0] >= L'A' && root[0] <= L'Z') || (root[0] >= L'a' && root[0] <= L'z');
    if (root.size() == 3 && letter && root[1] == L':' && root[2] == L'\\') {
      // Clearing bit 0x20 upper-cases an ASCII letter: 'c' (0x63) becomes 'C' (0x43).
      roots.push_back({static_cast<char>(root[0] & ~0x20), ':', '\\'});
    }
    if (end == std::wstring_view::npos) {
      break;
    }
    answer.remove_prefix(end + 1);
  }
  return roots;
}

std::vector<ListedDrive> ListDrives() {
  // 26 roots of 4 characters and the closing NUL fit; asked again if the
  // system says it needs more.
  std::wstring answer(4 * 26 + 1, L'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    const DWORD length = GetLogicalDriveStringsW(static_cast<DWORD>(answer.size()), answer.data());
    // Zero means the call failed, and the list is then empty.
    if (length == 0) {
      return {};
    }
    // A length below the buffer size is the count written, without the final NUL. A larger length
    // is the size needed, so the buffer grows to one more for the second try.
    if (length < answer.size()) {
      answer.resize(length);
      break;
    }
    answer.assign(length + 1, L'\0');
  }
  std::vector<ListedDrive> drives;
  for (std::string& root : DriveRootsOf(answer)) {
    const DriveKind kind = KindOfRoot(WideOfUtf8(root));
    if (kind != DriveKind::Absent) {
      drives.push_back({std::move(root), kind});
    }
  }
  return drives;
}

std::string_view DriveKindName(DriveKind kind) {
  switch (kind) {
    case DriveKind::Removable:
      return Tr("Removable Disk");
    case DriveKind::Fixed:
      return Tr("Local Disk");
    case DriveKind::Network:
      return Tr("Network Drive");
    case DriveKind::Optical:
      return Tr("CD Drive");
    case DriveKind::RamDisk:
      return Tr("RAM Disk");
    case DriveKind::Absent:
    case DriveKind::Unknown:
      break;
  }
  // Absent, Unknown and any other kind fall through to the plain name.
  return Tr("Drive");
}

DriveAnswer AskDrive(const std::string& root) {
  std::wstring wide = WideOfUtf8(root);
  std::replace(wide.begin(), wide.end(), L'/', L'\\');
  DriveAnswer answer;
  answer.kind = KindOfRoot(wide);
  if (answer.kind == DriveKind::Absent) {
    return answer;
  }
  // No "insert a disc" box from the system for an empty drive.
  const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  wchar_t label[MAX_PATH + 1] = {};
  // A drive with no disc fails here, so ready stays false and the label and sizes stay empty and
  // zero.
  answer.ready = GetVolumeInformationW(wide.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr,
                                       nullptr, 0) != 0;
  if (answer.ready) {
    answer.label = Utf8OfWide(label);
    ULARGE_INTEGER free{};
    ULARGE_INTEGER total{};
    if (GetDiskFreeSpaceExW(wide.c_str(), &free, &total, nullptr) != 0) {
      answer.totalBytes = total.QuadPart;
      answer.freeBytes = free.QuadPart;
    }
  }
  // The earlier error mode is put back on every path past the Absent check.
  SetErrorMode(oldMode);
  return answer;
}

}  // namespace zq
