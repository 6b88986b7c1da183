#pragma once

#include "texts/text_mark.h"

namespace zq::text {

// The texts of a copy that meets names already taken at its target.

// The question before a file of the same name is written over, in the
// "%s\n%s : %s" form with "file name" and the target's path.
inline constexpr const char* kSameFileExists = Msg("same file already exists");
inline constexpr const char* kExistingFileLabel = Msg("existing file: ");
inline constexpr const char* kIncomingFileLabel = Msg("new file: ");
// The card keeps no copy of a file's old content while the new one
// arrives: a console that writes over it as the data comes loses it.
inline constexpr const char* kCardReplaceIsFinal =
    Msg("SMC keeps no copy of a file it replaces: if the copy is stopped or fails, "
        "the old file may be lost.");
// After a send over a card file that was stopped or failed, when the card
// still lists the old file as it was.
inline constexpr const char* kOldFileUnchanged = Msg("the old file in SMC is unchanged");
// The "same folder already exists" of a copy offers to copy into it.
inline constexpr const char* kMergeButton = Msg("Merge");
// The question's answers.
inline constexpr const char* kReplaceButton = Msg("Replace");
inline constexpr const char* kSkipButton = Msg("Skip");
inline constexpr const char* kReplaceAllButton = Msg("Replace all");
inline constexpr const char* kSkipAllButton = Msg("Skip all");
inline constexpr const char* kStopButton = Msg("Stop");

// Two items that would become one card file (or folder), in the
// "%s\n%s : %s" form with both paths.
inline constexpr const char* kSameNameIgnoringCase =
    Msg("names differing only in case are one name in SMC");

}  // namespace zq::text
