#pragma once

#include <string>

namespace zq::test {

// Sets (or, given nullptr, removes) a variable of this process's environment.
void SetEnvironment(const std::string& name, const char* value);

}  // namespace zq::test
