/*
 * Supports --wait: parses its optional seconds and polls until a console is present. Short naps
 * let a stop request end the wait promptly.
 */
#include "cli/console_wait.h"
#include "texts/translate.h"

#include <algorithm>
#include <charconv>
#include <ostream>
#include <thread>

namespace zq::cli {

// Empty text means no limit. "30" gives 30 s. "0", "-5", "+5", " 30" and "30s" are refused, and a
// refused text leaves `limit` as it was.
bool ParseWaitSeconds(std::string_view text, std::optional<std::chrono::seconds>& limit) {
  if (text.empty()) {
    limit.reset();
    return true;
  }
  long seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (error != std::errc() || end != text.data() + text.size() || seconds < 1) {
    return false;
  }
  limit = std::chrono::seconds(seconds);
  return true;
}

bool WaitForConsole(const std::function<bool()>& present, std::optional<std::chrono::seconds> limit,
                    std::ostream& err, std::chrono::milliseconds interval,
                    const std::function<bool()>& stopped) {
  if (present()) {
    return true;
  }
  err << "zq61-cli: "
      << (limit
              ? Fill(Tr("waiting for the ZQ61 (at most %s s)..."), {std::to_string(limit->count())})
              : std::string(Tr("waiting for the ZQ61...")))
      << std::endl;
  // Without a limit the deadline is never consulted, because the loop condition is then always
  // true.
  const auto deadline = std::chrono::steady_clock::now() + limit.value_or(std::chrono::seconds(0));
  constexpr auto kStopLook = std::chrono::milliseconds(50);
  auto nextLook = std::chrono::steady_clock::now() + interval;
  while (!limit || std::chrono::steady_clock::now() < deadline) {
    if (stopped && stopped()) {
      return false;
    }
    // Each nap lasts at most 50 ms, so stopped() is checked often. With the default 250 ms
    // interval, present() is asked about every fifth nap.
    std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(interval, kStopLook));
    if (std::chrono::steady_clock::now() >= nextLook) {
      if (present()) {
        return true;
      }
      // The next look moves by a whole interval from the last planned time, not from now, so a
      // slow present() call does not shift the rhythm.
      nextLook += interval;
    }
  }
  // Reached when the deadline passes; the console is not asked once more at that point.
  return false;
}

}  // namespace zq::cli
