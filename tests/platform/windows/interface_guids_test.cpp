// The interface GUIDs a WinUSB binding writes in the device's registry key,
// read from the value's bytes.
#include "platform/windows/interface_guids.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace zq {
namespace {

using namespace std::string_literals;

TEST(InterfaceGuidsTest, EachGuidOfTheValueInItsOrder) {
  const std::string inf = "{1869ABB2-4800-4BFD-B60B-0F57433BBE56}";
  const std::string usb = "{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
  struct Case {
    const char* what;
    std::string value;
    std::vector<unsigned long> data1;  // of each GUID found
  };
  const Case cases[] = {
      {"a multi-string of two", inf + "\0"s + usb + "\0\0"s, {0x1869ABB2, 0xA5DCBF10}},
      {"one string without its NUL", inf, {0x1869ABB2}},
      {"a text that is no GUID is passed over", "{not-a-guid}\0"s + inf + "\0\0"s, {0x1869ABB2}},
      {"unclosed", inf.substr(0, inf.size() - 1) + "\0\0"s, {}},
      {"an empty text ends the list", "\0"s + inf + "\0"s, {}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    std::vector<unsigned long> found;
    for (const GUID& guid : InterfaceGuidsIn(c.value)) {
      found.push_back(guid.Data1);
    }
    EXPECT_EQ(found, c.data1) << c.what;
  }
  const GUID expected = {
      0x1869ABB2, 0x4800, 0x4BFD, {0xB6, 0x0B, 0x0F, 0x57, 0x43, 0x3B, 0xBE, 0x56}};
  const std::vector<GUID> one = InterfaceGuidsIn(inf);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(std::memcmp(&one[0], &expected, sizeof expected), 0);
}

}  // namespace
}  // namespace zq
