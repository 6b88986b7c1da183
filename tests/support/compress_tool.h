#pragma once

#include <filesystem>
#include <string>

namespace zq::test {

// The mscompress tool of the Linux machine the tests run on (under Wine the
// Windows test programs start it too: Wine runs a Linux program it is given).
bool HasCompressTool();
// Runs it on `fileName` inside `folder`; it writes the SZDD file beside it,
// named with a trailing '_'. False when it cannot run or fails.
bool RunCompressTool(const std::filesystem::path& folder, const std::string& fileName);

}  // namespace zq::test
