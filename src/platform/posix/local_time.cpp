/*
 * Converts seconds since 1970 into local calendar fields with the reentrant localtime_r; nothing
 * comes back when the conversion fails.
 */
#include "platform/local_time.h"

#include <ctime>

namespace zq {

std::optional<LocalTime> LocalTimeOf(std::int64_t secondsSince1970) {
  const auto t = static_cast<std::time_t>(secondsSince1970);
  std::tm local{};
  if (::localtime_r(&t, &local) == nullptr) {
    return std::nullopt;
  }
  // tm_year counts from 1900 and tm_mon from 0, so both are shifted to plain numbers.
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                   local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace zq
