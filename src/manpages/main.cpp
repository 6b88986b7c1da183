// zq61-manpage: writes the manual page of one of the programs, as the build
// installs it: zq61-manpage [--lang=ko|en] PROGRAM VERSION DATE OUTPUT
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "manpages/pages.h"
#include "texts/translate.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const zq::LanguageOption language = zq::TakeLanguageOption(args);
  if (!language.error.empty() || args.size() != 4) {
    std::fprintf(stderr, "usage: zq61-manpage [--lang=ko|en] PROGRAM VERSION YYYY-MM-DD OUTPUT\n");
    return 2;
  }
  // The page of the language asked for; English, whatever the build's
  // locale, when none is.
  zq::SetLanguage(language.language.value_or(zq::Language::kEnglish));
  const auto page = zq::man::PageFor(args[0], {args[1], args[2]});
  if (!page) {
    std::fprintf(stderr, "zq61-manpage: no page for %s\n", args[0].c_str());
    return 2;
  }
  const std::string text = zq::man::RenderManPage(*page);
  std::ofstream out(args[3], std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::fprintf(stderr, "zq61-manpage: cannot write %s\n", args[3].c_str());
    return 1;
  }
  return 0;
}
