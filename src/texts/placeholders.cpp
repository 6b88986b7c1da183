/*
 * Finds printf-style and numbered placeholders in a text, so a translation can be checked to carry
 * the same ones as its English.
 */
#include "texts/placeholders.h"

#include <algorithm>

namespace zq {

std::size_t PlaceholderLength(std::string_view text, std::size_t at) {
  if (at + 1 >= text.size() || text[at] != '%') {
    return 0;
  }
  // A digit after '%' makes a two-character numbered placeholder, so "%12" is "%1" followed by
  // "2". "%0" is not numbered; it falls through to the flag scan.
  if (text[at + 1] >= '1' && text[at + 1] <= '9') {
    return 2;
  }
  std::size_t end = at + 1;
  // For "%-8lu" the scan runs over '-', '8' and 'l' to 'u', which gives length 5.
  while (end < text.size() &&
         std::string_view("-+ #0123456789.hlzjtL").find(text[end]) != std::string_view::npos) {
    ++end;
  }
  if (end < text.size() &&
      std::string_view("sdiuxXcfgeEpo").find(text[end]) != std::string_view::npos) {
    return end - at + 1;
  }
  return 0;
}

std::vector<std::string> Placeholders(std::string_view text) {
  std::vector<std::string> found;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      continue;
    }
    // "%%" is consumed as a pair, so its second '%' never starts a placeholder.
    if (i + 1 < text.size() && text[i + 1] == '%') {
      ++i;
      continue;
    }
    if (const std::size_t length = PlaceholderLength(text, i); length != 0) {
      found.emplace_back(text.substr(i, length));
      i += length - 1;
    }
  }
  return found;
}

bool SamePlaceholders(std::string_view english, std::string_view translation) {
  std::vector<std::string> wanted = Placeholders(english);
  std::vector<std::string> found = Placeholders(translation);
  const auto numbered = [](const std::string& placeholder) {
    return placeholder.size() == 2 && placeholder[1] >= '1' && placeholder[1] <= '9';
  };
  // Order is ignored only when every English placeholder is numbered. Sorting keeps the counts, so
  // "%1 %2" matches "%2 %1" but not "%1 %1".
  if (std::all_of(wanted.begin(), wanted.end(), numbered)) {
    std::sort(wanted.begin(), wanted.end());
    std::sort(found.begin(), found.end());
  }
  return wanted == found;
}

}  // namespace zq
