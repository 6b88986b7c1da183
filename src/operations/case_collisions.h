#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zq {

// The first two names (CP949, as they would be written to one card folder)
// that the card, comparing ASCII letters without case, takes for one name:
// their indices in `cardNames`, the earlier first; nullopt when every name
// is its own.
std::optional<std::pair<std::size_t, std::size_t>> FirstCaseCollision(
    const std::vector<std::string>& cardNames);

}  // namespace zq
