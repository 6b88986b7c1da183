/*
 * Finds a UTF-8 character cut off at the end of a buffer by examining at most its last three
 * bytes.
 */
#include "platform/standard_streams.h"

#include <algorithm>

namespace zq {

std::size_t IncompleteUtf8Tail(std::string_view utf8) {
  const std::size_t look = std::min<std::size_t>(utf8.size(), 3);
  for (std::size_t back = 1; back <= look; ++back) {
    const auto byte = static_cast<unsigned char>(utf8[utf8.size() - back]);
    if ((byte & 0xC0) == 0x80) {
      continue;  // a continuation byte: its lead is further back
    }
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    // For a buffer ending "\xE2\x82", the lead two bytes back needs 3 bytes, so 2 is returned; a
    // complete final character returns 0.
    return length > back ? back : 0;
  }
  return 0;
}

}  // namespace zq
