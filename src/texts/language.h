#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

// The languages the programs speak. English is the texts' own language.
enum class Language { kEnglish, kKorean };

// "ko", "ko_KR", "ko_KR.UTF-8", "ko-KR" are Korean; "en", "en_US.UTF-8"
// English; anything else (C, POSIX, another language, empty) nullopt.
std::optional<Language> LanguageOfName(std::string_view name);

// The language a POSIX environment asks for, given its variables' values
// (empty when unset): the locale is the first set of LC_ALL, LC_MESSAGES,
// LANG; a C or POSIX locale is English whatever LANGUAGE says; otherwise
// the first entry of the colon-separated LANGUAGE list that is a language of
// ours, then the locale's own language. English when nothing is known.
struct LocaleVariables {
  std::string language;  // LANGUAGE
  std::string all;       // LC_ALL
  std::string messages;  // LC_MESSAGES
  std::string lang;      // LANG
};
Language LanguageOfLocale(const LocaleVariables& variables);

// The language of the person's system: the locale's variables on Linux,
// the user's interface language on Windows.
Language SystemLanguage();

// `--lang=ko|en` or `--lang ko|en` among a program's arguments (before a
// "--"): every such option is removed from `arguments`; the last one wins.
struct LanguageOption {
  std::optional<Language> language;  // nullopt when not given
  std::string error;                 // not empty for an unknown or missing value
};
LanguageOption TakeLanguageOption(std::vector<std::string>& arguments);

// The language a program speaks: its --lang option, else its setting (the
// window's), else the system's.
Language ChooseLanguage(std::optional<Language> option, std::optional<Language> setting);

// The short code of a language, as --lang and the setting take it: "en", "ko".
const char* LanguageCode(Language language);

}  // namespace zq
