/*
 * Keeps the bytes a file must hold and, in the parallel `writers` vector, the step that wrote each
 * one; Resize and Store always change both vectors together. Differences checks a read against the
 * model and describes what went wrong.
 */
#include "mount/expected_bytes.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace zq::test {

std::string Hex(std::uint64_t value) {
  // Room for "0x", sixteen hex digits and the terminator.
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
  return text;
}

void ExpectedBytes::Resize(std::size_t size) {
  bytes.resize(size, 0);
  writers.resize(size, 0);
}

void ExpectedBytes::Store(std::size_t offset, const std::vector<std::uint8_t>& data, int step) {
  // Writing past the end leaves a hole of zeros with writer 0: Size 4, offset 6, two bytes gives
  // size 8, with bytes 4 and 5 left zero.
  Resize(std::max(Size(), offset + data.size()));
  std::copy(data.begin(), data.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  std::fill_n(writers.begin() + static_cast<std::ptrdiff_t>(offset), data.size(), step);
}

std::string ExpectedBytes::Differences(const std::string& what, std::size_t offset,
                                       std::size_t length,
                                       const std::vector<std::uint8_t>& got) const {
  // The expected length is cut at the model's end: with Size 10, offset 8 and length 5 it is 2;
  // with offset 12 it is 0.
  const std::size_t end = std::min(Size(), offset + length);
  const std::size_t expected = end > offset ? end - offset : 0;
  std::ostringstream out;
  if (got.size() != expected) {
    out << what << ": " << Hex(got.size()) << " bytes at " << Hex(offset) << ", expected "
        << Hex(expected) << "; ";
  }
  // Only bytes both sides hold are compared.
  const std::size_t common = std::min(got.size(), expected);
  std::size_t first = common;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < common; ++i) {
    if (got[i] != bytes[offset + i]) {
      first = std::min(first, i);
      ++differing;
    }
  }
  if (differing > 0) {
    out << what << ": " << differing << " bytes differ, the first at " << Hex(offset + first)
        << " (expected from step " << writers[offset + first] << ")\n  expected:";
    for (std::size_t i = first; i < std::min(common, first + 16); ++i) {
      out << ' ' << Hex(bytes[offset + i]);
    }
    out << "\n  read:    ";
    for (std::size_t i = first; i < std::min(common, first + 16); ++i) {
      out << ' ' << Hex(got[i]);
    }
  }
  return out.str();
}

}  // namespace zq::test
