#pragma once

#include <string>

#include "operations/device_operations.h"
#include "texts/text_mark.h"

namespace zq {

// The texts of a rename, as the person sees them.
namespace text {
// A card folder: the link has no command that renames one, and moving its
// content file by file would not keep what the console knows of it.
inline constexpr const char* kCardFolderRename =
    Msg("folders in SMC cannot be renamed: ZQ61 has no command for it");
// A name already taken in the folder, in the "%s\n%s : %s" form.
inline constexpr const char* kSameNameExists = Msg("same name already exists");
// The PC refused the rename, in the "%s\n%s : %s" form with the old path.
inline constexpr const char* kFailedToRename = Msg("failed to rename");
// The new card file did not come out whole: the old one is kept.
inline constexpr const char* kRenameNotWhole =
    Msg("the renamed file was not written whole: the old file is kept");
// The edit menu's and the context menu's entry, and its status-bar prompt.
inline constexpr const char* kRenameCommand = Msg("Re&name");
inline constexpr const char* kRenamePrompt = Msg("rename file or folder\nrename");
}  // namespace text

// Renames a card file within its folder. The link cannot rename, so the
// file is fetched whole, sent under the new name, and the old one is
// removed only once the card lists the new one at its full size; a stop or
// a failure before that leaves the old file as it was, and nothing of the
// new one. `consolePath` is the file's console path (CP949); `newName` the
// name the person typed (UTF-8), checked against every 8.3 rule of a copy
// before anything is written. A name that differs only in case is the same
// card name: nothing to do. Shows its own messages; true once renamed.
bool RenameCardFile(DeviceOperations& operations, const std::string& consolePath,
                    const std::string& newName);

// What F2 on a card folder does: says that it cannot be renamed.
void RefuseCardFolderRename(UserInterface& ui, const std::string& consolePath);

// Renames a PC file or folder in place (`pcPath` UTF-8, a folder with or
// without its trailing '/'). A name that could leave the folder (empty, ".",
// "..", a separator) or that another item of the folder already has is
// refused; nothing is ever written over. Shows its own messages; true once
// renamed.
bool RenamePcItem(UserInterface& ui, const std::string& pcPath, const std::string& newName);

}  // namespace zq
