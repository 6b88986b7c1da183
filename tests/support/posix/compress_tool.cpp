/*
 * Runs the external mscompress command through the shell: one function checks that it can be
 * found, and the other compresses one file, discarding the command's output.
 */
#include "support/compress_tool.h"

#include <cstdlib>

namespace zq::test {

bool HasCompressTool() {
  return std::system("command -v mscompress >/dev/null 2>&1") == 0;
}

bool RunCompressTool(const std::filesystem::path& folder, const std::string& fileName) {
  const std::string command = "mscompress '" + (folder / fileName).string() + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace zq::test
