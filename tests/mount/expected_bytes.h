#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zq::test {

std::string Hex(std::uint64_t value);

// The bytes a file must hold, and the step that wrote each of them (0: the
// zeros of a hole or an extension).
struct ExpectedBytes {
  std::vector<std::uint8_t> bytes;
  std::vector<int> writers;

  std::size_t Size() const { return bytes.size(); }
  void Resize(std::size_t size);
  void Store(std::size_t offset, const std::vector<std::uint8_t>& data, int step);
  // Empty when `got` is [offset, offset + length) cut at the end; else
  // what `what` read wrong: its length, the first differing byte, the step
  // that wrote the expected one, and the bytes there.
  std::string Differences(const std::string& what, std::size_t offset, std::size_t length,
                          const std::vector<std::uint8_t>& got) const;
};

}  // namespace zq::test
