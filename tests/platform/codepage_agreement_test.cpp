// Code page 949 reads and writes the same on every build: the same codes are
// refused (the user-defined rows among them, which some systems accept) and
// the same characters come out.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/codepage.h"

namespace zq {
namespace {

std::string Utf8Of(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string Pair(unsigned code) {
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// A running digest of what a table gives: any code read or written
// differently changes it.
struct Digest {
  std::uint64_t value = 14695981039346656037ull;
  unsigned count = 0;
  void Add(unsigned code, const std::string& bytes) {
    ++count;
    for (unsigned i = 0; i < 4; ++i) {
      Mix(static_cast<unsigned char>(code >> (8 * i)));
    }
    for (const char c : bytes) {
      Mix(static_cast<unsigned char>(c));
    }
  }
  void Mix(unsigned char byte) { value = (value ^ byte) * 1099511628211ull; }
};

// Every double-byte code, read exactly: the codes accepted and the characters
// they give are the same on every build.
TEST(CodepageAgreementTest, EveryDoubleByteCodeReadsAlike) {
  Digest digest;
  for (unsigned code = 0x8000; code <= 0xFFFF; ++code) {
    if (const std::optional<std::string> text = Cp949ToUtf8Exact(Pair(code))) {
      digest.Add(code, *text);
    }
  }
  EXPECT_EQ(digest.count, 17048u);
  EXPECT_EQ(digest.value, 10603491728151045376ull);
}

// Every character of the basic plane past ASCII, written: the same ones have
// a form, and the same form.
TEST(CodepageAgreementTest, EveryCharacterWritesAlike) {
  Digest digest;
  for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) {
      continue;
    }
    if (const std::optional<std::string> bytes = Utf8ToCp949(Utf8Of(c))) {
      digest.Add(c, *bytes);
    }
  }
  EXPECT_EQ(digest.count, 17048u);
  EXPECT_EQ(digest.value, 11682099484360879509ull);
}

TEST(CodepageAgreementTest, CodesEitherBothReadOrBothRefuse) {
  struct Case {
    const char* what;
    std::string cp949;
    std::optional<std::string> utf8;  // nullopt: refused
  };
  const Case cases[] = {
      // Accepted everywhere.
      {"first extended syllable", Pair(0x8141), Utf8Of(0xAC02)},
      {"last extended syllable", Pair(0xC652), Utf8Of(0xD7A3)},
      {"ideographic space", Pair(0xA1A1), Utf8Of(0x3000)},
      {"first standard syllable", Pair(0xB0A1), Utf8Of(0xAC00)},
      {"last hanja", Pair(0xFDFE), Utf8Of(0x8A70)},
      {"hangul 'han'", Pair(0xC7D1), Utf8Of(0xD55C)},
      // Refused everywhere.
      {"trail below the extended range", Pair(0x8140), std::nullopt},
      {"hole in a symbol row", Pair(0xA2E8), std::nullopt},
      {"trail past the extended syllables", Pair(0xC653), std::nullopt},
      {"lone lead byte", "\xB0", std::nullopt},
      {"byte FF", "\xFF", std::nullopt},
      // Accepted by some systems, refused here as everywhere: the lone 80
      // and the user-defined rows C9 and FE.
      {"lone 80", "\x80", std::nullopt},
      {"user-defined C9A1", Pair(0xC9A1), std::nullopt},
      {"user-defined C9FE", Pair(0xC9FE), std::nullopt},
      {"user-defined FEA1", Pair(0xFEA1), std::nullopt},
      {"user-defined FEFE", Pair(0xFEFE), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Cp949ToUtf8Exact(c.cp949), c.utf8);
    if (c.utf8) {
      EXPECT_EQ(Utf8ToCp949(*c.utf8), c.cp949);
    }
  }
}

TEST(CodepageAgreementTest, CharactersOnlySomeSystemsWriteAreRefused) {
  for (const char32_t c : {char32_t{0x80}, char32_t{0xE000}, char32_t{0xE05E}, char32_t{0xE0BB},
                           char32_t{0xF8F7}, char32_t{0x2603}}) {
    EXPECT_EQ(Utf8ToCp949(Utf8Of(c)), std::nullopt) << std::hex << static_cast<unsigned>(c);
  }
  // Astral characters have no form; text that is no UTF-8 has none either.
  for (const char* text : {"\xF0\x9F\x98\x80", "\xED\xA0\x80", "\xC0\x80", "\xE2\x98", "a\x80"}) {
    EXPECT_EQ(Utf8ToCp949(text), std::nullopt) << text;
  }
  EXPECT_EQ(Utf8ToCp949(std::string("A\0B", 3)), std::string("A\0B", 3));
}

// A byte that starts no character stands for one replacement character, and
// reading goes on with the very next byte, which may start a character.
TEST(CodepageAgreementTest, ShownTextsReplaceRefusedBytesOneByOne) {
  const std::string fffd = "\xEF\xBF\xBD";
  EXPECT_EQ(Cp949ToUtf8(Pair(0xC9A1) + "A"), fffd + Cp949ToUtf8(Pair(0xA141)));
  EXPECT_EQ(Cp949ToUtf8("\xFE\xFE\xC7\xD1"), fffd + fffd + Utf8Of(0xD55C));
  EXPECT_EQ(Cp949ToUtf8("\x80"
                        "A"),
            fffd + "A");
  EXPECT_EQ(Cp949ToUtf8("\x81\x30"), fffd + "0");
  EXPECT_EQ(Cp949ToUtf8("\xC7\xD1\xC7"), Utf8Of(0xD55C) + fffd);
  EXPECT_NE(Cp949ToUtf8(Pair(0xA141)), fffd + "A");
}

}  // namespace
}  // namespace zq
