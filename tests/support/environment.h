#pragma once

#include <cstring>
#include <string>

namespace zq::test {

// Sets (or, given nullptr, removes) a variable of this process's environment.
void SetEnvironment(const std::string& name, const char* value);

// Whether a test program was only asked for the list of its tests (at build
// time), when it must not start an application.
inline bool OnlyListsTests(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace zq::test
