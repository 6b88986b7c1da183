#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

// The length of the printf-style placeholder at `at` (a '%'): "%s", "%d",
// "%lu", "%-8s" (flags, width, precision, length, then the conversion), or
// "%1" to "%9" (a value by its number); 0 when none starts there ("%%" is a
// percent sign, not a placeholder).
std::size_t PlaceholderLength(std::string_view text, std::size_t at);

// The placeholders of a text, in order.
std::vector<std::string> Placeholders(std::string_view text);

// Whether a translation keeps the placeholders of its English text: the
// same list in the same order, except that numbered ones (%1 to %9, filled
// by number) may stand in any order, each as often as in the English.
bool SamePlaceholders(std::string_view english, std::string_view translation);

}  // namespace zq
