#pragma once

namespace zq::text {

// What the window's controls are called for a screen reader, where their
// faces carry no text of their own (a picture, an animation, a drop-down).
inline constexpr const char* kLogoName = "ZQ61";
inline constexpr const char* kLogoDescription = "logo";
inline constexpr const char* kViewDropDownName = "view";
// The toolbar's button that shows the buttons a narrow window cannot.
inline constexpr const char* kMoreButtonsName = "more buttons";
inline constexpr const char* kProgressBarName = "progress";
inline constexpr const char* kJobName = "whole job";
// The progress window's animation, by kind (format, transfer, removal, new folder).
inline constexpr const char* kAnimationNames[] = {
    "formatting animation", "copying animation", "removing animation", "creating folder animation"};
inline constexpr const char* kAnimationIdle = "animation";

}  // namespace zq::text
