#include "platform/szdd_stream.h"

#include <algorithm>
#include <array>
#include <new>

#include "platform/lz_expand.h"

namespace zq {
namespace {

constexpr std::uint8_t kSzddSignature[] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
// Signature, method byte, missing character, 32-bit length.
constexpr std::size_t kSzddHeaderSize = 14;
constexpr std::uint8_t kMethodA = 'A';
// One flag byte decides eight items; a back-reference takes 2 bytes and
// gives at most 18.
constexpr std::uint64_t kGroupBytes = 17;
constexpr std::uint64_t kGroupMostOut = 8 * 18;

// The window of the last 4096 bytes starts as spaces, written from 16
// bytes before its end, so that a stream may refer to spaces it never gave.
constexpr std::size_t kWindowSize = 4096;
constexpr std::uint8_t kWindowFill = ' ';
constexpr std::size_t kFirstPosition = kWindowSize - 16;
constexpr std::size_t kLeastMatch = 3;

std::uint32_t Le32(std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

bool IsSzdd(std::span<const std::uint8_t> data) {
  return data.size() >= sizeof kSzddSignature &&
         std::equal(std::begin(kSzddSignature), std::end(kSzddSignature), data.begin());
}

std::uint64_t SzddExpansionLimit(std::size_t streamBytes) {
  const std::uint64_t body = streamBytes > kSzddHeaderSize ? streamBytes - kSzddHeaderSize : 0;
  // A group cut short still gives at most a whole group's worth.
  return (body + kGroupBytes - 1) / kGroupBytes * kGroupMostOut;
}

std::optional<std::vector<std::uint8_t>> ExpandSzddStream(std::span<const std::uint8_t> data,
                                                          std::size_t maxExpanded) {
  if (!IsSzdd(data) || data.size() < kSzddHeaderSize || data[8] != kMethodA) {
    return std::nullopt;
  }
  const std::uint32_t announced = Le32(data.subspan(10, 4));
  if (announced > maxExpanded || announced > SzddExpansionLimit(data.size())) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> out;
  try {
    out.reserve(announced);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  std::array<std::uint8_t, kWindowSize> window;
  window.fill(kWindowFill);
  std::size_t position = kFirstPosition;
  const auto emit = [&](std::uint8_t byte) {
    window[position] = byte;
    position = (position + 1) % kWindowSize;
    out.push_back(byte);
  };

  // Bytes beyond the announced length are never produced; a stream that
  // ends first falls short of it, which is a failure.
  std::size_t in = kSzddHeaderSize;
  while (out.size() < announced && in < data.size()) {
    const std::uint8_t flags = data[in++];
    for (int item = 0; item < 8 && out.size() < announced; ++item) {
      if ((flags >> item) & 1) {
        if (in >= data.size()) {
          break;
        }
        emit(data[in++]);
        continue;
      }
      if (data.size() - in < 2) {
        in = data.size();
        break;
      }
      std::size_t from = data[in] | static_cast<std::size_t>(data[in + 1] & 0xF0) << 4;
      const std::size_t length = (data[in + 1] & 0x0F) + kLeastMatch;
      in += 2;
      for (std::size_t k = 0; k < length && out.size() < announced; ++k) {
        emit(window[from]);
        from = (from + 1) % kWindowSize;
      }
    }
  }
  if (out.size() != announced) {
    return std::nullopt;
  }
  return out;
}

}  // namespace zq
