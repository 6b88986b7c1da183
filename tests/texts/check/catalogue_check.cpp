// zq61-catalogue-check TEMPLATE CATALOGUE: every text of the template (the
// sources' marked texts) must have a confirmed translation in the catalogue
// with the same placeholders in the same order. Each fault is one line on
// standard error; the exit status is 1 when there is any.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "texts/placeholders.h"
#include "texts/po_file.h"

namespace {

bool Read(const char* path, zq::PoFile& file) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    std::cerr << path << ": cannot be read\n";
    return false;
  }
  file = zq::ParsePoFile(text.str());
  if (!file.error.empty()) {
    std::cerr << path << ": " << file.error << "\n";
    return false;
  }
  return true;
}

// The text as a msgid line shows it, newlines escaped.
std::string Shown(const std::string& text) {
  std::string shown;
  for (char c : text) {
    shown += c == '\n' ? std::string("\\n") : std::string(1, c);
  }
  return '"' + shown + '"';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: zq61-catalogue-check TEMPLATE CATALOGUE\n";
    return 2;
  }
  zq::PoFile pot;
  zq::PoFile po;
  if (!Read(argv[1], pot) || !Read(argv[2], po)) {
    return 1;
  }
  std::map<std::string, const zq::PoEntry*> translations;
  for (const zq::PoEntry& entry : po.entries) {
    translations[entry.msgid] = &entry;
  }
  int faults = 0;
  auto fault = [&](const std::string& what, const std::string& text) {
    std::cerr << argv[2] << ": " << what << ": " << Shown(text) << "\n";
    ++faults;
  };
  for (const zq::PoEntry& entry : pot.entries) {
    const auto found = translations.find(entry.msgid);
    if (found == translations.end()) {
      fault("missing", entry.msgid);
    } else if (found->second->msgstr.empty()) {
      fault("untranslated", entry.msgid);
    } else if (found->second->fuzzy) {
      fault("fuzzy", entry.msgid);
    } else if (!zq::SamePlaceholders(entry.msgid, found->second->msgstr)) {
      fault("placeholders differ", entry.msgid);
    }
  }
  std::cout << pot.entries.size() << " texts, " << faults << " faults\n";
  return faults == 0 ? 0 : 1;
}
