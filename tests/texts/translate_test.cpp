// The texts of the chosen language, the filling of placeholders, and the
// Korean catalogue compiled into the programs.
#include <gtest/gtest.h>

#include <cstring>

#include "texts/catalogue.h"
#include "texts/placeholders.h"
#include "texts/po_file.h"
#include "texts/translate.h"

namespace zq {
namespace {

TEST(Fill, PlaceholdersInOrderOrByNumber) {
  const struct {
    const char* pattern;
    std::initializer_list<std::string_view> values;
    const char* filled;
  } cases[] = {
      {"now copying file '%s'", {"A.ZPK"}, "now copying file 'A.ZPK'"},
      {"%s\n%s : %s", {"x", "file name", "Y"}, "x\nfile name : Y"},
      {"%d / %d Bytes", {"5", "10"}, "5 / 10 Bytes"},
      {"%2 then %1", {"a", "b"}, "b then a"},
      {"%s and %s", {"only"}, "only and %s"},  // a missing value leaves its placeholder
      {"%3", {"a"}, "%3"},
      {"100%% of %s", {"%s"}, "100% of %s"},  // a value is not read again
      {"trailing %", {}, "trailing %"},
      {"%-8s|", {"ab"}, "ab|"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Fill(c.pattern, c.values), c.filled) << c.pattern;
  }
}

TEST(Catalogue, FuzzyAndUntranslatedStayEnglish) {
  const Catalogue catalogue = Catalogue::FromPoText(
      "msgid \"copy\"\nmsgstr \"복사\"\n\n#, fuzzy\nmsgid \"paste\"\nmsgstr \"붙여\"\n\n"
      "msgid \"delete\"\nmsgstr \"\"\n");
  EXPECT_EQ(catalogue.Size(), 1u);
  EXPECT_STREQ(catalogue.Find("copy"), "복사");
  EXPECT_EQ(catalogue.Find("paste"), nullptr);
  EXPECT_EQ(catalogue.Find("delete"), nullptr);
}

class ChosenLanguage : public testing::Test {
 protected:
  void TearDown() override { SetLanguage(Language::kEnglish); }
};

TEST_F(ChosenLanguage, TrAnswersInTheChosenLanguageOnly) {
  const char* english = "not connected to ZQ61";
  EXPECT_EQ(Tr(english), english);  // the very same text, not a copy
  SetLanguage(Language::kKorean);
  EXPECT_EQ(CurrentLanguage(), Language::kKorean);
  EXPECT_STRNE(Tr(english), english);
  EXPECT_STREQ(Tr("no such text in the catalogue"), "no such text in the catalogue");
  EXPECT_EQ(Tr(nullptr), nullptr);
  // A view of a text that is not NUL-terminated where the view ends.
  const std::string longer = std::string(english) + " at all";
  EXPECT_EQ(Tr(std::string_view(longer).substr(0, std::strlen(english))), Tr(english));
  SetLanguage(Language::kEnglish);
  EXPECT_EQ(Tr(english), english);
}

TEST(KoreanCatalogue, ReadsWholeAndKeepsEveryPlaceholder) {
  const PoFile file = ParsePoFile(KoreanCatalogueText());
  EXPECT_EQ(file.error, "");
  EXPECT_GT(file.entries.size(), 10u);
  for (const PoEntry& entry : file.entries) {
    if (!entry.msgstr.empty() && !entry.fuzzy) {
      EXPECT_TRUE(SamePlaceholders(entry.msgid, entry.msgstr)) << entry.msgid;
    }
  }
}

}  // namespace
}  // namespace zq
