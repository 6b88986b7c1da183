#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zq {

// Every text of the program is UTF-8. A path is built from it through
// std::u8string: on Windows std::filesystem::path(std::string) reads the ANSI
// code page and path::string() writes it, which would garble a Korean name.
inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8OfPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The program's form of a PC path: UTF-8 with '/' between its parts, on
// Windows too (where the system takes either separator).
inline std::string PcPathText(const std::filesystem::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace zq
