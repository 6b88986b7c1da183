#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "texts/translate.h"

namespace zq {

// A text handed to the window by the operations, as the person reads it:
// in their language when the catalogue has it (texts composed with names
// come translated already and stand as they are).
inline QString Translated(std::string_view text) {
  const std::string_view shown = Tr(text);
  return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

}  // namespace zq
