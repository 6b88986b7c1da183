/*
 * Picks the program's language from the locale variables LANGUAGE, LC_ALL, LC_MESSAGES and LANG,
 * in that order; an unset variable is passed as empty.
 */
#include <cstdlib>

#include "texts/language.h"

namespace zq {

namespace {
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}
}  // namespace

Language SystemLanguage() {
  return LanguageOfLocale(
      {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")});
}

}  // namespace zq
