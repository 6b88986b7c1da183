#include <windows.h>

#include "texts/language.h"

namespace zq {

// The language the person reads Windows in (not the format of dates and
// numbers, which is the region's).
Language SystemLanguage() {
  const LANGID language = GetUserDefaultUILanguage();
  // The primary language is the low ten bits.
  return (language & 0x3ff) == LANG_KOREAN ? Language::kKorean : Language::kEnglish;
}

}  // namespace zq
