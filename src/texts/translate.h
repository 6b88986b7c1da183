#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "texts/language.h"
#include "texts/text_mark.h"

namespace zq {

// The language every Tr() answers in from now on; English until set. A
// program sets it once at start, before it starts threads.
void SetLanguage(Language language);
Language CurrentLanguage();

// The text of the current language for an English text of the catalogue:
// the translation, or `english` itself when the language is English or the
// catalogue has none. The answer lives as long as the program. A literal
// given here directly is marked for the catalogue too (scripts/texts).
const char* Tr(const char* english);
// The same for a text held as a view (a std::string_view constant, a
// std::string): when there is no translation the answer is `english`, so it
// lives only as long as the text it views.
std::string_view Tr(std::string_view english);

// A pattern with its placeholders filled in order: each of %s, %d, %u (and
// their flagged forms) takes the next value, %1 to %9 the value of that
// number; "%%" is a percent sign. A placeholder without a value is left as
// it stands.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace zq
