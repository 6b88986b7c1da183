#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

// The PC's drive letters, as the system reports them (GetLogicalDriveStrings,
// GetDriveType, GetVolumeInformation, GetDiskFreeSpaceEx).

// What kind of drive a root is, told by the system without touching the
// volume (no disc is spun up, no share is reached).
enum class DriveKind { Absent, Unknown, Removable, Fixed, Network, Optical, RamDisk };

struct ListedDrive {
  std::string root;  // "C:\"
  DriveKind kind = DriveKind::Unknown;
};

// The drive roots of a GetLogicalDriveStrings answer: roots ended by a NUL,
// the list by an empty one. Only drive-letter roots ("C:\") are taken, with
// their letter in upper case; anything else in the answer is left out.
std::vector<std::string> DriveRootsOf(std::wstring_view answer);

// The drives present, in letter order, with their kinds.
std::vector<ListedDrive> ListDrives();

// The name a drive without a label of its own goes by ("Local Disk").
std::string_view DriveKindName(DriveKind kind);

// What a drive answers when asked (may wait on the volume): its label, and
// its sizes as they count for this user (a quota counts). The root may be
// written with a slash ("C:/"), as the program writes PC paths.
struct DriveAnswer {
  DriveKind kind = DriveKind::Absent;
  bool ready = false;  // a volume is there (a drive without a disc is not)
  std::string label;   // empty when the volume has none
  std::uint64_t totalBytes = 0;
  std::uint64_t freeBytes = 0;
};
DriveAnswer AskDrive(const std::string& root);

}  // namespace zq
