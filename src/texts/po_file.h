#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zq {

// One message of a gettext catalogue: the English text and its
// translation, as their quoted strings read once joined and unescaped.
struct PoEntry {
  std::string msgid;
  std::string msgstr;  // empty when not translated
  bool fuzzy = false;  // "#, fuzzy": a guess the translator has not confirmed
};

struct PoFile {
  std::vector<PoEntry> entries;  // the header (msgid "") and obsolete (#~) ones left out
  std::string error;             // the first fault met, "line N: ..."; empty when none
};

// Reads a catalogue's text. Plural forms and contexts are read past (the
// programs use neither); whatever does not parse stops the reading with an
// error, and the entries read before it are kept.
PoFile ParsePoFile(std::string_view text);

}  // namespace zq
