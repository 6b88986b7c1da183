// Which language a locale, a LANGUAGE list and a --lang option ask for.
#include <gtest/gtest.h>

#include "texts/language.h"

namespace zq {
namespace {

constexpr auto kEn = Language::kEnglish;
constexpr auto kKo = Language::kKorean;

// Only the part of a locale name before "_", "-", "." or "@" counts, matched regardless of case,
// and only "ko" and "en" are known. "kok_IN", "k", "ko3" and "english" show that a part of another
// length or with extra characters matches nothing.
TEST(LanguageOfName, LocaleNamesByTheirLanguagePart) {
  const struct {
    const char* name;
    std::optional<Language> language;
  } cases[] = {{"ko", kKo},         {"ko_KR.UTF-8", kKo},
               {"ko-KR", kKo},      {"KO_kr", kKo},
               {"ko_KR@euro", kKo}, {"en_US.UTF-8", kEn},
               {"en", kEn},         {"C", {}},
               {"POSIX", {}},       {"C.UTF-8", {}},
               {"de_DE", {}},       {"", {}},
               {"kok_IN", {}},      {"k", {}},
               {"ko3", {}},         {"english", {}}};
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageOfName(c.name), c.language) << c.name;
  }
}

// The locale is the first non-empty of LC_ALL, LC_MESSAGES and LANG. The colon-separated LANGUAGE
// list is used only when that locale exists and is not C or POSIX, and its first known entry wins;
// otherwise the locale's language applies, else English. E.g. "fr:de:ko" with en_US gives Korean,
// and "::" with ko_KR finds no entry and falls back to the locale.
TEST(LanguageOfLocale, CategoryOrderAndLanguageList) {
  const struct {
    LocaleVariables variables;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    Language language;
  } cases[] = {
      {{"", "", "", ""}, kEn},
      {{"", "", "", "ko_KR.UTF-8"}, kKo},
      {{"", "", "en_US.UTF-8", "ko_KR.UTF-8"}, kEn},   // LC_MESSAGES before LANG
      {{"", "ko_KR.UTF-8", "en_US.UTF-8", "C"}, kKo},  // LC_ALL before both
      {{"", "C", "", "ko_KR.UTF-8"}, kEn},             // C wins over LANG
      {{"ko", "", "", "C.UTF-8"}, kEn},                // LANGUAGE is ignored under C
      {{"ko", "POSIX", "", ""}, kEn},
      {{"ko", "", "", ""}, kEn},  // ... and with no locale at all
      {{"ko:en", "", "", "en_US.UTF-8"}, kKo},
      {{"fr:de:ko", "", "", "en_US.UTF-8"}, kKo},  // unknown entries skipped
      {{"en:ko", "", "", "ko_KR.UTF-8"}, kEn},
      {{"fr", "", "", "ko_KR.UTF-8"}, kKo},  // nothing known: the locale
      {{"", "", "", "de_DE.UTF-8"}, kEn},
      {{"::", "", "", "ko_KR"}, kKo},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageOfLocale(c.variables), c.language)
        << c.variables.language << "|" << c.variables.all << "|" << c.variables.messages << "|"
        << c.variables.lang;
  }
}

// Every "--lang=X" or "--lang X" before a lone "--" is removed, even with a bad value, and the
// last one wins. An unknown or missing value gives an error and no language. "--" and all after it
// stay, and "--language=ko" is not the option.
TEST(TakeLanguageOption, RemovesEveryOptionBeforeTheEnd) {
  using Words = std::vector<std::string>;
  const struct {
    Words arguments;
    std::optional<Language> language;
    bool error;
    Words left;
  } cases[] = {
      {{"ls", "zq:\\"}, {}, false, {"ls", "zq:\\"}},
      {{"--lang=ko", "ls"}, kKo, false, {"ls"}},
      {{"ls", "--lang", "en"}, kEn, false, {"ls"}},
      {{"--lang=ko", "--lang=en"}, kEn, false, {}},
      {{"--lang=fr", "ls"}, {}, true, {"ls"}},
      {{"--lang=ko_KR"}, {}, true, {}},
      {{"--lang="}, {}, true, {}},
      {{"ls", "--lang"}, {}, true, {"ls"}},
      {{"--", "--lang=ko"}, {}, false, {"--", "--lang=ko"}},
      {{"--language=ko"}, {}, false, {"--language=ko"}},
  };
  for (const auto& c : cases) {
    Words arguments = c.arguments;
    const LanguageOption option = TakeLanguageOption(arguments);
    EXPECT_EQ(option.language, c.language) << testing::PrintToString(c.arguments);
    EXPECT_EQ(!option.error.empty(), c.error) << testing::PrintToString(c.arguments);
    EXPECT_EQ(arguments, c.left) << testing::PrintToString(c.arguments);
  }
}

// An option beats the setting, and with neither, SystemLanguage() decides.
TEST(ChooseLanguage, OptionThenSetting) {
  EXPECT_EQ(ChooseLanguage(kKo, kEn), kKo);
  EXPECT_EQ(ChooseLanguage(kEn, kKo), kEn);
  EXPECT_EQ(ChooseLanguage(std::nullopt, kKo), kKo);
  EXPECT_EQ(ChooseLanguage(std::nullopt, std::nullopt), SystemLanguage());
}

}  // namespace
}  // namespace zq
