#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "manpages/pages.h"
#include "texts/translate.h"

namespace zq::man {
namespace {

using ::testing::HasSubstr;

class KoreanPagesTest : public ::testing::Test {
 protected:
  void TearDown() override { SetLanguage(Language::kEnglish); }

  static ManPage Page(const char* program, Language language) {
    SetLanguage(language);
    const std::optional<ManPage> page = PageFor(program, {"1.3", "2026-12-13"});
    SetLanguage(Language::kEnglish);
    return page.value_or(ManPage{});
  }
};

// The Korean pages are the English ones in other words: the same synopsis,
// sections and terms (what is typed is never translated), Korean headings
// and texts, and roff input of ASCII only (the rest as \[uXXXX]).
TEST_F(KoreanPagesTest, EachPageKeepsItsEntriesInSafeRoff) {
  struct Case {
    const char* program;
    const char* description;  // the heading "설명" as roff writes it
    const char* text;         // a sentence of the page, as roff writes its start
  };
  const Case cases[] = {
      {"zq61-cli", ".SH \\[uC124]\\[uBA85]\n", "\\[uD130]\\[uBBF8]\\[uB110]"},  // 터미널
      {"zq61-emu", ".SH \\[uC124]\\[uBA85]\n", "\\[uC5D0]\\[uBBAC]\\[uB808]"},  // 에뮬레
      {"zq61", ".SH \\[uC124]\\[uBA85]\n", "\\[uD0D0]\\[uC0C9]\\[uAE30]"},      // 탐색기
  };
  for (const Case& c : cases) {
    const ManPage english = Page(c.program, Language::kEnglish);
    const ManPage korean = Page(c.program, Language::kKorean);
    EXPECT_EQ(korean.name, english.name);
    EXPECT_EQ(korean.synopsis, english.synopsis) << c.program;
    ASSERT_EQ(korean.sections.size(), english.sections.size()) << c.program;
    for (std::size_t i = 0; i < english.sections.size(); ++i) {
      const ManSection& k = korean.sections[i];
      const ManSection& e = english.sections[i];
      EXPECT_EQ(k.title, e.title) << c.program;  // translated when rendered
      EXPECT_EQ(k.paragraphs.size(), e.paragraphs.size()) << c.program << " " << e.title;
      ASSERT_EQ(k.items.size(), e.items.size()) << c.program << " " << e.title;
      for (std::size_t j = 0; j < e.items.size(); ++j) {
        EXPECT_EQ(k.items[j].term, e.items[j].term) << c.program;
        EXPECT_NE(k.items[j].text, e.items[j].text) << c.program << " " << e.items[j].term;
      }
    }
    SetLanguage(Language::kKorean);  // the headings are translated as the page is written
    const std::string page = RenderManPage(korean);
    SetLanguage(Language::kEnglish);
    EXPECT_THAT(page, HasSubstr(c.description)) << c.program;
    EXPECT_THAT(page, HasSubstr(c.text)) << c.program;
    for (const char byte : page) {
      ASSERT_LT(static_cast<unsigned char>(byte), 0x80) << c.program;
    }
  }
}

}  // namespace
}  // namespace zq::man
