#pragma once

namespace zq::text {

// The texts of a copy that meets names already taken at its target.

// The question before a file of the same name is written over, in the
// "%s\n%s : %s" form with "file name" and the target's path.
inline constexpr const char* kSameFileExists = "same file already exists";
inline constexpr const char* kExistingFileLabel = "existing file: ";
inline constexpr const char* kIncomingFileLabel = "new file: ";
// The card cannot keep a file's old content while the new one arrives.
inline constexpr const char* kCardReplaceIsFinal =
    "SMC keeps no copy of a file it replaces: if the copy is stopped or fails, "
    "the old file is lost.";
// The question's answers.
inline constexpr const char* kReplaceButton = "Replace";
inline constexpr const char* kSkipButton = "Skip";
inline constexpr const char* kReplaceAllButton = "Replace all";
inline constexpr const char* kSkipAllButton = "Skip all";
inline constexpr const char* kStopButton = "Stop";

// Two items that would become one card file (or folder), in the
// "%s\n%s : %s" form with both paths.
inline constexpr const char* kSameNameIgnoringCase =
    "names differing only in case are one name in SMC";

}  // namespace zq::text
