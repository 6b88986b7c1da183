/*
 * Reads and writes the window's language choice as a two-letter code in the settings.
 */
#include "app/rules/language_setting.h"

namespace zq {

namespace {
constexpr const char* kSection = "Settings";
constexpr const char* kEntry = "Language";
}  // namespace

std::optional<Language> LanguageSetting(const Settings& settings) {
  const std::string code = settings.GetString(kSection, kEntry, "");
  // A stored value that is not exactly two characters long, the empty default included, reads as
  // no choice.
  return code.size() == 2 ? LanguageOfName(code) : std::nullopt;
}

void SetLanguageSetting(Settings& settings, std::optional<Language> language) {
  settings.SetString(kSection, kEntry, language ? LanguageCode(*language) : "");
}

}  // namespace zq
