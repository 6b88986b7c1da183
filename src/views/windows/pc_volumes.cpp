// The computer node's volumes on Windows: the drive letters the system
// reports, each named by its label, else by its kind ("Local Disk (C:)"),
// their roots written as the program writes PC paths ("C:/").
#include "views/pc_volumes.h"
#include "operations/path_rules.h"
#include "platform/pc_subfolders.h"
#include "platform/windows/drive_list.h"

namespace zq {

std::vector<DriveNode> ListPcVolumes() {
  std::vector<DriveNode> drives;
  for (const ListedDrive& drive : ListDrives()) {
    std::string root = drive.root;
    root.back() = kPcSeparator;
    drives.push_back({DriveNodeText(DriveKindName(drive.kind), root), root});
  }
  return drives;
}

VolumeFacts AskPcVolume(const std::string& root) {
  const DriveAnswer answer = AskDrive(root);
  VolumeFacts facts;
  facts.present = answer.ready;
  facts.name = answer.label.empty() ? std::string(DriveKindName(answer.kind)) : answer.label;
  facts.totalBytes = answer.totalBytes;
  facts.freeBytes = answer.freeBytes;
  facts.hasSubfolder = answer.ready && HasSubfolder(root);
  return facts;
}

bool IsAlwaysShown(const std::string&) {
  return true;  // every drive letter, a drive without a disc too
}

bool KeepsItsText(const std::string&) {
  return false;
}

}  // namespace zq
