#include "texts/catalogue.h"

#include "texts/po_file.h"

namespace zq {

Catalogue Catalogue::FromPoText(std::string_view text) {
  Catalogue catalogue;
  for (PoEntry& entry : ParsePoFile(text).entries) {
    if (!entry.fuzzy && !entry.msgstr.empty()) {
      catalogue.texts_.insert_or_assign(std::move(entry.msgid), std::move(entry.msgstr));
    }
  }
  return catalogue;
}

const char* Catalogue::Find(std::string_view english) const {
  const auto found = texts_.find(english);
  return found == texts_.end() ? nullptr : found->second.c_str();
}

const Catalogue* BuiltInCatalogue(Language language) {
  if (language != Language::kKorean) {
    return nullptr;
  }
  // Read once, the first time Korean is asked for; English never pays for it.
  static const Catalogue korean = Catalogue::FromPoText(KoreanCatalogueText());
  return &korean;
}

}  // namespace zq
