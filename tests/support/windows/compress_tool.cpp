#include "support/compress_tool.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace zq::test {
namespace {

// Wine shows the Linux file system as drive Z:.
const wchar_t kTool[] = L"Z:\\usr\\bin\\mscompress";

}  // namespace

bool HasCompressTool() {
  return GetFileAttributesW(kTool) != INVALID_FILE_ATTRIBUTES;
}

bool RunCompressTool(const std::filesystem::path& folder, const std::string& fileName) {
  // The Linux tool cannot read a Windows path: it runs inside the folder and
  // is given the bare name.
  std::wstring commandLine = L"mscompress " + std::filesystem::path(fileName).wstring();
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(kTool, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.wstring().c_str(), &startup, &process)) {
    return false;
  }
  // Wine gives no exit status of a Linux program: the tool has done its work
  // when its output is there and has stopped growing.
  WaitForSingleObject(process.hProcess, 60000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  const std::filesystem::path output = folder / (fileName + "_");
  std::uintmax_t last = 0;
  for (int wait = 0; wait < 600; ++wait) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(output, error);
    if (!error && size > 0 && size == last) {
      return true;
    }
    last = error ? 0 : size;
    Sleep(50);
  }
  return false;
}

}  // namespace zq::test
