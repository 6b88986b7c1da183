#pragma once

namespace zq {

// Marks an English text as one of the catalogue's: it returns the text
// itself, so a constant stays the English text it was, and the extraction
// (scripts/texts) finds it by this name. Translate where the text is shown,
// with Tr().
constexpr const char* Msg(const char* english) {
  return english;
}

}  // namespace zq
