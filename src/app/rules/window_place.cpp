/*
 * Loads and saves the window's place, view style and last folders in the settings section
 * "Window", and checks whether a saved place can still be grabbed on the current screens. Reading
 * clears a rectangle with a zero or negative size, and it turns a style outside 0..3 into -1.
 */
#include "app/rules/window_place.h"

#include <algorithm>

#include "platform/codepage.h"

namespace zq {

namespace {

constexpr const char* kSection = "Window";
// Enough of the title bar to grab and drag the window with.
constexpr int kGrabWidth = 100;
constexpr int kGrabHeight = 20;

}  // namespace

WindowPlace ReadWindowPlace(const Settings& settings) {
  WindowPlace place;
  place.normal = {settings.GetInt(kSection, "left", 0), settings.GetInt(kSection, "top", 0),
                  settings.GetInt(kSection, "width", 0), settings.GetInt(kSection, "height", 0)};
  if (place.normal.width <= 0 || place.normal.height <= 0) {
    place.normal = {};
  }
  place.maximised = settings.GetInt(kSection, "maximized", 0) != 0;
  place.style = settings.GetInt(kSection, "style", -1);
  if (place.style < 0 || place.style > 3) {
    place.style = -1;
  }
  place.pcFolder = settings.GetString(kSection, "PCFolder");
  // Kept in UTF-8 like every text of the settings; the list holds CP949.
  place.cardFolder = Utf8ToCp949(settings.GetString(kSection, "SMCFolder")).value_or("");
  place.cardShownLast = settings.GetInt(kSection, "SMCShownLast", 0) != 0;
  return place;
}

void WriteWindowPlace(Settings& settings, const WindowPlace& place) {
  settings.SetInt(kSection, "left", place.normal.x);
  settings.SetInt(kSection, "top", place.normal.y);
  settings.SetInt(kSection, "width", place.normal.width);
  settings.SetInt(kSection, "height", place.normal.height);
  settings.SetInt(kSection, "maximized", place.maximised ? 1 : 0);
  settings.SetInt(kSection, "style", place.style);
  settings.SetString(kSection, "PCFolder", place.pcFolder);
  settings.SetString(kSection, "SMCFolder", Cp949ToUtf8(place.cardFolder));
  settings.SetInt(kSection, "SMCShownLast", place.cardShownLast ? 1 : 0);
}

// True when some screen shows at least min(100, width) pixels across the rectangle and at least
// one row of its top min(20, height) pixels. For rect x=-50, y=10, 800x600 on screen
// 0,0,1920x1080: left 0, right 750, and 750 >= 100; top 10, bottom 30, so the rect counts as
// placed.
bool PlaceOnScreens(const PlaceRect& rect, const std::vector<PlaceRect>& screens) {
  if (rect.width <= 0 || rect.height <= 0) {
    return false;
  }
  // Only the title strip counts: a window with y=-100 and height 600 has titleBottom -80, so it is
  // refused even though most of it is on screen.
  const int titleBottom = rect.y + std::min(kGrabHeight, rect.height);
  return std::any_of(screens.begin(), screens.end(), [&](const PlaceRect& screen) {
    const int left = std::max(rect.x, screen.x);
    const int right = std::min(rect.x + rect.width, screen.x + screen.width);
    const int top = std::max(rect.y, screen.y);
    const int bottom = std::min(titleBottom, screen.y + screen.height);
    return right - left >= std::min(kGrabWidth, rect.width) && bottom - top >= 1;
  });
}

}  // namespace zq
