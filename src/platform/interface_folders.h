#pragma once

#include <filesystem>
#include <vector>

namespace zq {

// The interface folders of a device directory, in name order (the order the
// device search tries them in); none when the directory cannot be read.
std::vector<std::filesystem::path> InterfaceFolders(const std::filesystem::path& directory);

}  // namespace zq
