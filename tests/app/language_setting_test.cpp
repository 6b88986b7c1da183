// The window's language as its settings keep it.
#include <gtest/gtest.h>

#include "app/rules/language_setting.h"
#include "support/memory_settings.h"

namespace zq {
namespace {

TEST(LanguageSetting, StoredCodesAndWhatIsNotOne) {
  // Stored codes match regardless of case ("KO"), while a region suffix, an unknown code, "C" and
  // an empty value all read as no language.
  const struct {
    const char* stored;
    std::optional<Language> language;
  } cases[] = {{"ko", Language::kKorean}, {"en", Language::kEnglish}, {"KO", Language::kKorean},
               {"", std::nullopt},        {"ko_KR", std::nullopt},    {"fr", std::nullopt},
               {"C", std::nullopt}};
  for (const auto& c : cases) {
    test::MemorySettings settings;
    settings.SetString("Settings", "Language", c.stored);
    EXPECT_EQ(LanguageSetting(settings), c.language) << c.stored;
  }
  // Settings without a Language key also read as no language.
  test::MemorySettings none;
  EXPECT_EQ(LanguageSetting(none), std::nullopt);
}

TEST(LanguageSetting, WrittenChoiceReadsBack) {
  test::MemorySettings settings;
  // An empty optional is written as well, and reading it back gives no language, so clearing the
  // choice round-trips too.
  for (const std::optional<Language> language :
       {std::optional(Language::kKorean), std::optional(Language::kEnglish),
        std::optional<Language>()}) {
    SetLanguageSetting(settings, language);
    EXPECT_EQ(LanguageSetting(settings), language);
  }
}

}  // namespace
}  // namespace zq
