/*
 * Returns the words after the program's own name; an argc of 0 gives an empty list.
 */
#include "platform/program_arguments.h"

namespace zq {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  if (argc < 1) {
    return {};
  }
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace zq
