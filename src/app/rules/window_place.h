#pragma once

#include <string>
#include <vector>

#include "operations/settings.h"

namespace zq {

// A rectangle in screen coordinates (device-independent pixels).
struct PlaceRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// What the window keeps of itself between runs, in the settings' "Window"
// section: its normal (not maximised) rectangle, whether it was maximised,
// the list's style, and the last folder shown on each side (the PC's and
// the card's), with the side shown last.
struct WindowPlace {
  PlaceRect normal;  // width 0: never kept
  bool maximised = false;
  int style = -1;  // -1: never kept
  std::string pcFolder;
  std::string cardFolder;  // CP949 bytes, as the list holds it
  bool cardShownLast = false;
};

WindowPlace ReadWindowPlace(const Settings& settings);
void WriteWindowPlace(Settings& settings, const WindowPlace& place);

// Whether a kept rectangle still lies on one of `screens` (their available
// areas): a strip of its title bar large enough to grab must be on one of
// them, so that a window kept on a screen since unplugged is never restored
// out of reach.
bool PlaceOnScreens(const PlaceRect& rect, const std::vector<PlaceRect>& screens);

}  // namespace zq
