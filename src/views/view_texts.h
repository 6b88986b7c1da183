#pragma once

#include "texts/text_mark.h"

namespace zq::text {

// What a screen reader calls the two views.
inline constexpr const char* kFolderTreeName = Msg("folders");
inline constexpr const char* kFileListName = Msg("files");

}  // namespace zq::text
