#pragma once

#include <string>
#include <vector>

#include "views/czq_tree_view.h"

namespace zq {

// The PC's volumes below the tree's computer node, as the system knows them
// (posix/: the home folder and the mount table; windows/: the drive letters).

// The volumes, listed without asking any of them anything.
std::vector<DriveNode> ListPcVolumes();

// What a volume answers when asked; it may take long (a sleeping disc, a
// network share): asked off the window's thread.
VolumeFacts AskPcVolume(const std::string& root);

// Whether a volume's node stays although the volume answered that it is not
// there (the home folder, "/"; every drive letter on Windows).
bool IsAlwaysShown(const std::string& root);

// Whether a volume's node keeps the text it was listed with rather than the
// name the volume answers (the home folder's "Home").
bool KeepsItsText(const std::string& root);

}  // namespace zq
