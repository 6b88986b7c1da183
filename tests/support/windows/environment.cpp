#include "support/environment.h"

#include <stdlib.h>

namespace zq::test {

void SetEnvironment(const std::string& name, const char* value) {
  // An empty value removes the variable from the C runtime's environment,
  // which is what getenv reads.
  ::_putenv_s(name.c_str(), value == nullptr ? "" : value);
}

}  // namespace zq::test
