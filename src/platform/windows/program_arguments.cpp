/*
 * Rebuilds the arguments from the wide command line, ignoring argc and argv, and converts each one
 * to UTF-8. The program name at index 0 is skipped, and a parse failure gives an empty list.
 */
#include "platform/program_arguments.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// CommandLineToArgvW
#include <shellapi.h>

#include "platform/windows/wide_text.h"

namespace zq {

std::vector<std::string> ProgramArguments(int /*argc*/, char** /*argv*/) {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) {
    return {};
  }
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) {
    arguments.push_back(Utf8OfWide(words[i]));
  }
  LocalFree(words);
  return arguments;
}

}  // namespace zq
