/*
 * Sets a variable with setenv, overwriting any value it had, or removes it with unsetenv when
 * given nullptr.
 */
#include "support/environment.h"

#include <stdlib.h>

namespace zq::test {

void SetEnvironment(const std::string& name, const char* value) {
  if (value == nullptr) {
    ::unsetenv(name.c_str());
  } else {
    ::setenv(name.c_str(), value, 1);
  }
}

}  // namespace zq::test
