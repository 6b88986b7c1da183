#pragma once

#include <string>
#include <string_view>

namespace zq {

// UTF-8 and the UTF-16 of the system's wide calls. Invalid input becomes
// U+FFFD rather than being dropped.
std::wstring WideOfUtf8(std::string_view utf8);
std::string Utf8OfWide(std::wstring_view wide);

// The environment variable `name` as UTF-8 (not through the ANSI code
// page); empty when it is not set.
std::string EnvironmentUtf8(const wchar_t* name);

}  // namespace zq
