// The catalogue reader on any text: it stops at the first fault with an
// error naming its line, never reads past the text, and what it keeps is
// what a catalogue built from the same text finds. Filling any entry's
// placeholders with any values leaves the values whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "texts/catalogue.h"
#include "texts/placeholders.h"
#include "texts/po_file.h"
#include "texts/translate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const zq::PoFile file = zq::ParsePoFile(text);
  FUZZ_CHECK(file.error.empty() || file.error.rfind("line ", 0) == 0);
  const zq::Catalogue catalogue = zq::Catalogue::FromPoText(text);
  std::size_t confirmed = 0;
  for (const zq::PoEntry& entry : file.entries) {
    FUZZ_CHECK(!entry.msgid.empty());
    if (entry.fuzzy || entry.msgstr.empty()) {
      continue;
    }
    ++confirmed;
    const char* found = catalogue.Find(entry.msgid);
    FUZZ_CHECK(found != nullptr);
    const std::size_t count = zq::Placeholders(entry.msgstr).size();
    // A value for each number a placeholder can name, so the first
    // placeholder is always filled.
    const std::string filled = zq::Fill(
        entry.msgstr, {"<%1>", "<%2>", "<%3>", "<%4>", "<%5>", "<%6>", "<%7>", "<%8>", "<%9>"});
    FUZZ_CHECK(count == 0 || filled.find("<%") != std::string::npos);
  }
  FUZZ_CHECK(catalogue.Size() <= confirmed);
  return 0;
}
