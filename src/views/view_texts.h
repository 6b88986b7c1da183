#pragma once

namespace zq::text {

// What a screen reader calls the two views.
inline constexpr const char* kFolderTreeName = "folders";
inline constexpr const char* kFileListName = "files";

}  // namespace zq::text
