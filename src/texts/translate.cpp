/*
 * Keeps the chosen language and its built-in catalogue in two atomics, looks English texts up in
 * that catalogue, and fills the placeholders of a pattern. SetLanguage writes both atomics. Tr
 * reads only the catalogue, so until one is stored every Tr answers with its own argument.
 */
#include "texts/translate.h"

#include <atomic>

#include "texts/catalogue.h"
#include "texts/placeholders.h"

namespace zq {

namespace {
std::atomic<Language> current{Language::kEnglish};
std::atomic<const Catalogue*> catalogue{nullptr};
}  // namespace

void SetLanguage(Language language) {
  catalogue.store(BuiltInCatalogue(language));
  current.store(language);
}

Language CurrentLanguage() {
  return current.load();
}

const char* Tr(const char* english) {
  // A relaxed load is enough because the language is set once, before threads start, so no other
  // data has to be ordered with it.
  const Catalogue* texts = catalogue.load(std::memory_order_relaxed);
  if (texts == nullptr || english == nullptr) {
    return english;
  }
  const char* translated = texts->Find(english);
  return translated != nullptr ? translated : english;
}

std::string_view Tr(std::string_view english) {
  const Catalogue* texts = catalogue.load(std::memory_order_relaxed);
  if (texts == nullptr) {
    return english;
  }
  const char* translated = texts->Find(english);
  return translated != nullptr ? std::string_view(translated) : english;
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string filled;
  filled.reserve(pattern.size() + 16);
  std::size_t next = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == '%') {
      filled += '%';
      ++i;
      continue;
    }
    const std::size_t length = PlaceholderLength(pattern, i);
    // %1 to %9 name their value; the others take the next one.
    const bool numbered = length == 2 && pattern[i + 1] >= '1' && pattern[i + 1] <= '9';
    // With "%2 of %1" and {"a", "b"}, '2' - '1' gives index 1, so the result is "b of a". A
    // numbered placeholder leaves next where it was, so the next %s still takes value 0.
    const std::size_t value = numbered ? static_cast<std::size_t>(pattern[i + 1] - '1') : next;
    // A '%' that starts no placeholder, or one with no value left, copies only that character. The
    // rest of the placeholder is then copied as plain text.
    if (length == 0 || value >= values.size()) {
      filled += pattern[i];
      continue;
    }
    filled += values.begin()[value];
    next += numbered ? 0 : 1;
    // Skips the rest of the placeholder; the loop's ++i steps past its last character.
    i += length - 1;
  }
  return filled;
}

}  // namespace zq
