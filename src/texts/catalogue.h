#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "texts/language.h"

namespace zq {

// The translations of one language, looked up by their English text.
class Catalogue {
 public:
  // From a gettext catalogue's text: fuzzy and untranslated entries are left
  // out, so their English stands.
  static Catalogue FromPoText(std::string_view text);

  // The translation of `english`, or nullptr.
  const char* Find(std::string_view english) const;
  std::size_t Size() const { return texts_.size(); }

 private:
  // Looked up by a view of the English text, without a copy of it.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> texts_;
};

// The catalogue built into the programs for `language`; nullptr for English.
const Catalogue* BuiltInCatalogue(Language language);

// The text of the catalogue compiled in for Korean (po/ko.po).
std::string_view KoreanCatalogueText();

}  // namespace zq
