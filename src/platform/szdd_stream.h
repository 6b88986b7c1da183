#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zq {

// Expands an SZDD stream (the format written by the Windows compress tool)
// in memory, with no library: the rules of LzExpand for such a stream,
// which it serves where the system has no SZDD library. Data without the
// signature is no stream here (nullopt).
std::optional<std::vector<std::uint8_t>> ExpandSzddStream(std::span<const std::uint8_t> data,
                                                          std::size_t maxExpanded);

}  // namespace zq
