/*
 * Returns a copy of the data unchanged unless it is an SZDD stream, which is expanded under the
 * maxExpanded limit.
 */
#include "platform/lz_expand.h"

#include "platform/szdd_stream.h"

namespace zq {

std::optional<std::vector<std::uint8_t>> LzExpand(std::span<const std::uint8_t> data,
                                                  std::size_t maxExpanded) {
  if (!IsSzdd(data)) {
    return std::vector<std::uint8_t>(data.begin(), data.end());
  }
  return ExpandSzddStream(data, maxExpanded);
}

}  // namespace zq
