#pragma once

#include <optional>

#include "operations/settings.h"
#include "texts/language.h"

namespace zq {

// The window's own choice of language, kept in the settings as "ko" or
// "en" (section "Settings", entry "Language"); nullopt when none was made
// (or the stored value is not one of ours), so the system's language stands.
std::optional<Language> LanguageSetting(const Settings& settings);
void SetLanguageSetting(Settings& settings, std::optional<Language> language);

}  // namespace zq
