#pragma once

#include "texts/text_mark.h"

namespace zq::text {

// What the window's controls are called for a screen reader, where their
// faces carry no text of their own (a picture, an animation, a drop-down).
inline constexpr const char* kLogoName = Msg("ZQ61");
inline constexpr const char* kLogoDescription = Msg("logo");
inline constexpr const char* kViewDropDownName = Msg("view");
// The toolbar's button that shows the buttons a narrow window cannot.
inline constexpr const char* kMoreButtonsName = Msg("more buttons");
inline constexpr const char* kProgressBarName = Msg("progress");
inline constexpr const char* kJobName = Msg("whole job");
// The progress window's animation, by kind (format, transfer, removal, new folder).
inline constexpr const char* kAnimationNames[] = {
    Msg("formatting animation"), Msg("copying animation"), Msg("removing animation"),
    Msg("creating folder animation")};
inline constexpr const char* kAnimationIdle = Msg("animation");

}  // namespace zq::text
