#include "platform/standard_streams.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// A console write keeps back only the start of a character still to come,
// never a whole one, ASCII or a stray byte.
TEST(StandardStreamsTest, AnIncompleteCharacterAtTheEndIsKeptBack) {
  struct Case {
    const char* text;
    std::size_t tail;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"a\xEA", 1},             // first byte of 가
      {"a\xEA\xB0", 2},         // two of its three
      {"a\xEA\xB0\x80", 0},     // 가 whole
      {"\xC3", 1},              // first byte of é
      {"\xC3\xA9", 0},          // é whole
      {"\xF0\x9F\x8E", 3},      // three of the four of 🎵
      {"\xF0\x9F\x8E\xB5", 0},  // 🎵 whole
      {"a\x80\x80\x80", 0},     // stray continuation bytes: nothing to wait for
      {"\xEA\xB0\x80\xEB", 1},  // 가 then the start of 나
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IncompleteUtf8Tail(c.text), c.tail) << c.text;
  }
}

}  // namespace
}  // namespace zq
