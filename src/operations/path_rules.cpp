/*
 * Builds and splits console and PC paths by plain string work on separators, and decides which
 * names and paths may cross between card and PC. ConsoleFolder gives a folder exactly one trailing
 * backslash, and ConsoleChild and ConsoleFolderPathFits build on that. PcNameOf combines the exact
 * CP949-to-UTF-8 conversion with IsSafeChildName on both forms.
 */
#include "operations/path_rules.h"

#include <algorithm>
#include <cstdint>

#include "platform/codepage.h"

namespace zq {

namespace {
char Lower(char c) {
  // Only ASCII letters are lowered, so the result does not depend on locale and no byte at or
  // above 0x80 is altered.
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

bool IsConsolePath(std::string_view path) {
  return path.size() >= 2 && Lower(path[0]) == 'z' && Lower(path[1]) == 'q';
}

bool EndsWith(std::string_view path, char separator) {
  return !path.empty() && path.back() == separator;
}

std::string WithoutSeparator(std::string_view path, char separator) {
  if (EndsWith(path, separator)) {
    path.remove_suffix(1);
  }
  return std::string(path);
}

std::string PcChild(std::string_view folder, std::string_view name) {
  std::string path(folder);
  // An empty folder gets no separator, so PcChild("", "a") is "a", not "/a"; "docs" and "docs/"
  // both give "docs/a".
  if (!path.empty() && path.back() != kPcSeparator) {
    path += kPcSeparator;
  }
  return path.append(name);
}

std::string LastComponent(std::string_view path, char separator) {
  if (EndsWith(path, separator)) {
    path.remove_suffix(1);
  }
  std::size_t last = path.rfind(separator);
  return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string ParentWithSeparator(std::string_view path, char separator) {
  std::size_t last = path.rfind(separator);
  // The result keeps its trailing separator, and a path with no separator yields an empty string
  // rather than the path itself.
  return last == std::string_view::npos ? std::string{} : std::string(path.substr(0, last + 1));
}

std::string ConsoleChild(std::string_view folder, std::string_view name) {
  return ConsoleFolder(folder) + std::string(name);
}

std::string ConsoleFolder(std::string_view folder) {
  return WithoutSeparator(folder, kConsoleSeparator) + kConsoleSeparator;
}

bool IsDotEntry(std::string_view path) {
  return path.size() >= 2 && path.substr(path.size() - 2) == ".\\";
}

bool IsSafeChildName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") {
    return false;
  }
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<std::uint8_t>(c);
    return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
  });
}

bool ConsoleFilePathFits(std::string_view path) {
  return path.size() <= kLongestConsolePath;
}

bool ConsoleFolderPathFits(std::string_view path) {
  // The folder is measured with its single trailing backslash, so "zq:\A" and "zq:\A\" measure the
  // same.
  return ConsoleFolder(path).size() <= kLongestConsolePath;
}

std::optional<std::string> PcNameOf(std::string_view cardName) {
  auto name = Cp949ToUtf8Exact(cardName);
  // The CP949 bytes and the converted UTF-8 text are checked separately, so a separator or control
  // byte in either form refuses the name.
  if (!name || !IsSafeChildName(cardName) || !IsSafeChildName(*name)) {
    return std::nullopt;
  }
  return name;
}

}  // namespace zq
