#include "operations/shown_names.h"

#include <cstdint>

#include "platform/codepage.h"

namespace zq {

namespace {
// U+2400 is the picture of NUL; the pictures of 0x01 to 0x1F follow it.
constexpr char32_t kFirstControlPicture = 0x2400;
constexpr char32_t kDeletePicture = 0x2421;

void AppendUtf8(std::string& out, char32_t c) {
  // Every picture lies in U+2400..U+2421: three bytes.
  out += static_cast<char>(0xE0 | (c >> 12));
  out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (c & 0x3F));
}
}  // namespace

std::string ShownText(std::string_view utf8) {
  std::string shown;
  shown.reserve(utf8.size());
  for (const char c : utf8) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x20) {
      AppendUtf8(shown, kFirstControlPicture + byte);
    } else if (byte == 0x7F) {
      AppendUtf8(shown, kDeletePicture);
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string ShownCardText(std::string_view cp949) {
  return ShownText(Cp949ToUtf8(cp949));
}

}  // namespace zq
