#include "platform/device_directory.h"

#include <cstdlib>
#include <system_error>

namespace zq {
namespace {

// The environment's value as a path (wide, so that any name survives);
// empty when unset or empty.
std::filesystem::path FromEnvironment(const wchar_t* name) {
  const wchar_t* value = ::_wgetenv(name);
  return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

}  // namespace

std::filesystem::path DefaultDeviceDirectory() {
  if (auto dir = FromEnvironment(L"ZQ61_DEVICE_DIR"); !dir.empty()) {
    return dir;
  }
  if (auto local = FromEnvironment(L"LOCALAPPDATA"); !local.empty()) {
    return local / "ZQ61" / "devices";
  }
  std::error_code ec;
  return std::filesystem::temp_directory_path(ec) / "ZQ61" / "devices";
}

}  // namespace zq
