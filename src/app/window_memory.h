#pragma once

#include "app/rules/window_place.h"

namespace zq {

class CMainFrame;
class DeviceOperations;

// The window kept between runs (the "Window" section of the settings): its
// place and size, whether it was maximised, the list's style and the last
// folder shown on each side.

// Puts the window where it was, on a screen that still exists (elsewhere it
// keeps only its size, within the screen), in its style, at the folder it
// showed last: the card's when the card was shown last and its console is
// connected (the card's root when that folder is gone), else the PC's when
// that folder still exists. From here on the folders shown are followed.
// Returns whether the window is to be shown maximised. On a first run
// (nothing kept) the window stays as it was built.
bool RestoreWindowPlace(CMainFrame& frame, DeviceOperations& operations, Settings& settings);

// Keeps the window's place as it is now; the frame calls it when it closes.
void KeepWindowPlace(const CMainFrame& frame, Settings& settings);

}  // namespace zq
