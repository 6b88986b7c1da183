#pragma once

#include <string>
#include <string_view>

namespace zq {

// A name or path as the person sees it, in a message, a progress line, a
// list row or a terminal: each control byte (below 0x20, and 0x7F) becomes
// its picture (ESC shows as U+241B, a line feed as U+240A, DEL as U+2421),
// so a name can neither drive a terminal nor forge a line of a listing or a
// message. No card name can hold these pictures (they have no CP949 form),
// so a shown card name never looks like another card name. Everything else
// stays as it is.
std::string ShownText(std::string_view utf8);

// The same for a console name or path (CP949 bytes), converted for the screen.
std::string ShownCardText(std::string_view cp949);

}  // namespace zq
