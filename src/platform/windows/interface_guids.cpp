/*
 * Reads the GUID texts of a registry string value: InterfaceGuidsIn walks the NUL-ended texts, and
 * ParseGuid converts each braced text into a GUID's four fields.
 */
#include "platform/windows/interface_guids.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace zq {
namespace {

std::optional<GUID> ParseGuid(const std::string& text) {
  unsigned long d1 = 0;
  unsigned d2 = 0, d3 = 0, b[8] = {};
  char close = 0;
  // All twelve fields must match and the character read after the last byte must be '}', so a text
  // that lacks its closing brace fails. Characters after the brace are not checked.
  if (std::sscanf(text.c_str(), "{%8lx-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x%c", &d1, &d2, &d3, &b[0],
                  &b[1], &b[2], &b[3], &b[4], &b[5], &b[6], &b[7], &close) != 12 ||
      close != '}') {
    return std::nullopt;
  }
  GUID guid{};
  guid.Data1 = d1;
  guid.Data2 = static_cast<unsigned short>(d2);
  guid.Data3 = static_cast<unsigned short>(d3);
  for (int i = 0; i < 8; ++i) {
    guid.Data4[i] = static_cast<unsigned char>(b[i]);
  }
  return guid;
}

}  // namespace

std::vector<GUID> InterfaceGuidsIn(std::string_view value) {
  std::vector<GUID> guids;
  // One or more texts, each ended by a NUL; an empty text ends the list.
  while (!value.empty() && value.front() != '\0') {
    const std::size_t end = std::min(value.find('\0'), value.size());
    if (auto guid = ParseGuid(std::string(value.substr(0, end)))) {
      guids.push_back(*guid);
    }
    value.remove_prefix(std::min(end + 1, value.size()));
  }
  return guids;
}

}  // namespace zq
