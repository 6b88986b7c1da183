#pragma once

#include <string>
#include <vector>

namespace zq {

// The words the program was started with, without its own name, in UTF-8.
// On Windows `argv` holds them in the ANSI code page, where a Korean name
// that the code page lacks is already lost: they are read again from the
// process's wide command line there, and `argc`/`argv` are not used.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace zq
