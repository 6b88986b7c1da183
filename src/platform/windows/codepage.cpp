#include "platform/codepage.h"

#include <limits>
#include <vector>

#include "platform/windows/win_files.h"

namespace zq {
namespace {

constexpr UINT kCp949 = 949;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Code page 949 as every build of this program reads it: ASCII, and the
// double-byte characters of the standard tables. The user-defined rows
// (lead bytes C9 and FE) and the lone bytes 80 and FF decode on some systems
// and not on others; they are refused here as elsewhere, so that a console
// name means the same text, and the same PC name, on every PC.
bool MayLead(unsigned char byte) {
  return byte >= 0x81 && byte <= 0xFD && byte != 0xC9;
}

// Decodes the character at the front of `text` into `out` (one UTF-16 unit);
// returns the bytes it took, or 0 when the front starts no character.
std::size_t DecodeOne(std::string_view text, wchar_t& out) {
  const auto first = static_cast<unsigned char>(text[0]);
  if (first < 0x80) {
    out = first;
    return 1;
  }
  if (!MayLead(first) || text.size() < 2) {
    return 0;
  }
  wchar_t wide[2];
  if (::MultiByteToWideChar(kCp949, MB_ERR_INVALID_CHARS, text.data(), 2, wide, 2) != 1) {
    return 0;
  }
  out = wide[0];
  return 2;
}

std::optional<std::string> Utf8OfWide(const std::wstring& wide) {
  if (wide.empty()) {
    return std::string();
  }
  const int size = static_cast<int>(wide.size());
  const int bytes = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size, nullptr,
                                          0, nullptr, nullptr);
  if (bytes <= 0) {
    return std::nullopt;
  }
  std::string out(static_cast<std::size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size, out.data(), bytes,
                        nullptr, nullptr);
  return out;
}

// The whole text decoded, or nullopt at the first byte that starts no character.
std::optional<std::wstring> DecodeStrict(std::string_view cp949) {
  std::wstring wide;
  while (!cp949.empty()) {
    wchar_t c = 0;
    const std::size_t taken = DecodeOne(cp949, c);
    if (taken == 0) {
      return std::nullopt;
    }
    wide.push_back(c);
    cp949.remove_prefix(taken);
  }
  return wide;
}

}  // namespace

std::optional<std::string> Utf8ToCp949(std::string_view utf8) {
  if (utf8.empty()) {
    return std::string();
  }
  if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return std::nullopt;  // past what the system's conversions count
  }
  const int size = static_cast<int>(utf8.size());
  const int units =
      ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (units <= 0) {
    return std::nullopt;  // not UTF-8
  }
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), units);

  // No best fit: a character without its own form is refused, never
  // replaced by a look-alike or by the default character.
  BOOL usedDefault = FALSE;
  const int bytes = ::WideCharToMultiByte(kCp949, WC_NO_BEST_FIT_CHARS, wide.data(), units, nullptr,
                                          0, nullptr, &usedDefault);
  if (bytes <= 0 || usedDefault) {
    return std::nullopt;
  }
  std::string out(static_cast<std::size_t>(bytes), '\0');
  ::WideCharToMultiByte(kCp949, WC_NO_BEST_FIT_CHARS, wide.data(), units, out.data(), bytes,
                        nullptr, &usedDefault);
  // What comes out must read back as the same text by the rule above: a
  // character the system writes into a refused row has no form here.
  const std::optional<std::wstring> back = DecodeStrict(out);
  if (usedDefault || !back || *back != wide) {
    return std::nullopt;
  }
  return out;
}

std::string Cp949ToUtf8(std::string_view cp949) {
  std::string out;
  std::wstring run;
  const auto flush = [&] {
    if (!run.empty()) {
      out += Utf8OfWide(run).value_or(std::string(kReplacement));
      run.clear();
    }
  };
  while (!cp949.empty()) {
    wchar_t c = 0;
    const std::size_t taken = DecodeOne(cp949, c);
    if (taken == 0) {
      // A byte that starts no character stands for itself alone; the next
      // one is read afresh.
      flush();
      out += kReplacement;
      cp949.remove_prefix(1);
      continue;
    }
    run.push_back(c);
    cp949.remove_prefix(taken);
  }
  flush();
  return out;
}

std::optional<std::string> Cp949ToUtf8Exact(std::string_view cp949) {
  const std::optional<std::wstring> wide = DecodeStrict(cp949);
  if (!wide) {
    return std::nullopt;
  }
  std::optional<std::string> out = Utf8OfWide(*wide);
  if (!out) {
    return std::nullopt;
  }
  const std::optional<std::string> back = Utf8ToCp949(*out);
  if (!back || *back != cp949) {
    return std::nullopt;
  }
  return out;
}

}  // namespace zq
