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
  WaitForSingleObject(process.hProcess, 60000);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code == 0;
}

}  // namespace zq::test
