/*
 * Works out which language a program speaks from a locale or language name, POSIX locale
 * variables, or a --lang option removed from the arguments. Names are cut to their leading letters
 * and compared case-insensitively with ko/kor and en/eng. ChooseLanguage ranks the option above
 * the setting above the system.
 */
#include "texts/language.h"

#include "texts/text_mark.h"
#include "texts/translate.h"

namespace zq {

namespace {

constexpr const char* kUnknownLanguage = Msg("unknown language '%s' (ko or en)");
constexpr const char* kMissingLanguage = Msg("--lang needs a language (ko or en)");

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The language part of a locale name: the letters before '_', '-', '.', '@'.
std::string_view LanguagePart(std::string_view name) {
  std::size_t end = 0;
  while (end < name.size() && IsLetter(name[end])) {
    ++end;
  }
  // Any other character ends the name with an empty part, which matches nothing: "ko1" gives "",
  // while "ko_KR.UTF-8" gives "ko".
  if (end < name.size() && name[end] != '_' && name[end] != '-' && name[end] != '.' &&
      name[end] != '@') {
    return {};
  }
  return name.substr(0, end);
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    // OR-ing with 0x20 folds ASCII upper case to lower; this is exact only for letters, which is
    // all LanguagePart returns.
    if ((a[i] | 0x20) != (b[i] | 0x20)) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<Language> LanguageOfName(std::string_view name) {
  const std::string_view part = LanguagePart(name);
  if (SameLetters(part, "ko") || SameLetters(part, "kor")) {
    return Language::kKorean;
  }
  if (SameLetters(part, "en") || SameLetters(part, "eng")) {
    return Language::kEnglish;
  }
  return std::nullopt;
}

Language LanguageOfLocale(const LocaleVariables& variables) {
  const std::string& locale = !variables.all.empty()        ? variables.all
                              : !variables.messages.empty() ? variables.messages
                                                            : variables.lang;
  const std::string_view part = LanguagePart(locale);
  // This is checked before LANGUAGE, so LANG=C together with LANGUAGE=ko still gives English.
  if (locale.empty() || part == "C" || part == "POSIX") {
    return Language::kEnglish;
  }
  std::string_view list = variables.language;
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    // Entries are tried left to right and unknown ones skipped, so LANGUAGE="fr:ko:en" gives
    // Korean; an empty entry from "::" matches nothing.
    if (const auto language = LanguageOfName(list.substr(0, colon))) {
      return *language;
    }
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  return LanguageOfName(locale).value_or(Language::kEnglish);
}

LanguageOption TakeLanguageOption(std::vector<std::string>& arguments) {
  LanguageOption option;
  for (std::size_t i = 0; i < arguments.size();) {
    const std::string& argument = arguments[i];
    if (argument == "--") {
      break;
    }
    std::size_t taken = 0;
    std::optional<std::string> value;
    // An rfind at position 0 is a prefix test. "--lang=" alone gives an empty value, which is
    // reported as an unknown language.
    if (argument.rfind("--lang=", 0) == 0) {
      taken = 1;
      value = argument.substr(7);
    } else if (argument == "--lang") {
      // A trailing --lang with nothing after it removes only itself and reports the missing value.
      taken = i + 1 < arguments.size() ? 2 : 1;
      if (taken == 2) {
        value = arguments[i + 1];
      }
    }
    if (taken == 0) {
      ++i;
      continue;
    }
    if (!value) {
      option.error = Tr(kMissingLanguage);
    } else if (const auto language = LanguageOfName(*value); language && value->size() == 2) {
      option.language = language;
    } else {
      option.error = Fill(Tr(kUnknownLanguage), {*value});
    }
    // i is not advanced after the erase, because the next argument has slid into slot i.
    arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i),
                    arguments.begin() + static_cast<std::ptrdiff_t>(i + taken));
  }
  return option;
}

Language ChooseLanguage(std::optional<Language> option, std::optional<Language> setting) {
  if (option) {
    return *option;
  }
  if (setting) {
    return *setting;
  }
  return SystemLanguage();
}

const char* LanguageCode(Language language) {
  return language == Language::kKorean ? "ko" : "en";
}

}  // namespace zq
