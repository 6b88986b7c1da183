// Reading a gettext catalogue, and the placeholders a text carries.
#include <gtest/gtest.h>

#include "texts/placeholders.h"
#include "texts/po_file.h"

namespace zq {
namespace {

TEST(ParsePoFile, EntriesAsWritten) {
  const struct {
    const char* text;
    std::vector<PoEntry> entries;
    const char* error;
  } cases[] = {
      {"msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
       "msgid \"copy\"\nmsgstr \"복사\"\n",
       {{"copy", "복사", false}},
       ""},
      // Continuation lines are joined; escapes read; CR LF lines taken.
      {"msgid \"\"\r\n\"a\\n\"\r\n\"b \\\"c\\\" \\\\ \\t\"\r\nmsgstr \"x\"\r\n",
       {{"a\nb \"c\" \\ \t", "x", false}},
       ""},
      {"#, fuzzy, c-format\nmsgid \"now copying file '%s'\"\nmsgstr \"'%s'\"\n"
       "msgid \"next\"\nmsgstr \"\"\n",
       {{"now copying file '%s'", "'%s'", true}, {"next", "", false}},
       ""},
      // A comment between entries ends the fuzzy flag's entry.
      {"#, fuzzy\nmsgid \"a\"\nmsgstr \"1\"\n\n#: src/x.cpp\nmsgid \"b\"\nmsgstr \"2\"\n",
       {{"a", "1", true}, {"b", "2", false}},
       ""},
      {"#~ msgid \"old\"\n#~ msgstr \"gone\"\nmsgid \"kept\"\nmsgstr \"k\"\n",
       {{"kept", "k", false}},
       ""},
      {"msgctxt \"menu\"\nmsgid \"file\"\nmsgstr \"f\"\n", {{"file", "f", false}}, ""},
      // A plural entry keeps its first form.
      {"msgid \"%d file\"\nmsgid_plural \"%d files\"\nmsgstr[0] \"%d개\"\nmsgstr[1] \"x\"\n",
       {{"%d file", "%d개", false}},
       ""},
      {"msgid \"a\"\nmsgstr \"1\"\nmsgid \"b\"\nmsgsrt \"2\"\n",
       {{"a", "1", false}},
       "line 4: unknown keyword"},
      {"msgid \"a\"\nmsgstr \"1\\q\"\n", {}, "line 2: bad quoted text"},
      {"msgid \"a\"\nmsgstr \"1\" junk\n", {}, "line 2: bad quoted text"},
      {"msgid \"a\nmsgstr \"1\"\n", {}, "line 1: bad quoted text"},
      {"msgid \"a\"\nmsgstr \"1\\\"\n", {}, "line 2: bad quoted text"},
      {"\"orphan\"\n", {}, "line 1: text outside a field"},
      {"msgstr[0 \"x\"\n", {}, "line 1: unknown keyword"},
      {"msgid\"a\"\n", {}, "line 1: unknown keyword"},
      {"", {}, ""},
  };
  for (const auto& c : cases) {
    const PoFile file = ParsePoFile(c.text);
    EXPECT_EQ(file.error, c.error) << c.text;
    ASSERT_EQ(file.entries.size(), c.entries.size()) << c.text;
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(file.entries[i].msgid, c.entries[i].msgid) << c.text;
      EXPECT_EQ(file.entries[i].msgstr, c.entries[i].msgstr) << c.text;
      EXPECT_EQ(file.entries[i].fuzzy, c.entries[i].fuzzy) << c.text;
    }
  }
}

TEST(Placeholders, InOrderWithFlagsAndPositions) {
  using List = std::vector<std::string>;
  const struct {
    const char* text;
    List placeholders;
  } cases[] = {
      {"no placeholder", {}},
      {"%s\n%s : %s", {"%s", "%s", "%s"}},
      {"%d / %d Bytes", {"%d", "%d"}},
      {"100%% done", {}},
      {"%lu of %-8s", {"%lu", "%-8s"}},
      {"time-out in %1 s", {"%1"}},
      {"%2 then %1", {"%2", "%1"}},
      {"ends with %", {}},
      {"%q is not one", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Placeholders(c.text), c.placeholders) << c.text;
  }
}

TEST(SamePlaceholders, OrderMattersOnlyForUnnumbered) {
  const struct {
    const char* english;
    const char* translation;
    bool same;
  } cases[] = {
      {"now copying file '%s'", "'%s' 파일을 복사하는 중", true},
      {"%s\n%s : %s", "%s\n%s : %s", true},
      {"%s of %d", "%d / %s", false},  // printf-style: the order is the arguments'
      {"%1 free of %2", "%2 중 %1 남음", true},
      {"%1 free of %2", "%1 남음", false},
      {"%1 free of %2", "%1 %1 %2", false},
      {"copy", "복사 %s", false},
      {"%d / %d Bytes", "%d / %d 바이트", true},
      {"100%% done", "100%% 완료", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SamePlaceholders(c.english, c.translation), c.same) << c.english;
  }
}

}  // namespace
}  // namespace zq
