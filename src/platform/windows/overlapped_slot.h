#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "platform/windows/windows_api.h"

namespace zq {

// The bounds shared by the endpoints that move packets with overlapped
// calls: how long a closing endpoint lets its last write (the leave packet)
// go out, how long a cancelled or aborted call may take to come back, and
// how long a resync may read before it gives up on a pipe that never stays
// quiet.
inline constexpr std::chrono::milliseconds kLastWriteLimit{1000};
inline constexpr std::chrono::milliseconds kReapLimit{5000};
inline constexpr std::chrono::milliseconds kResyncLimit{2000};
inline constexpr std::chrono::milliseconds kNoLimit{-1};

inline DWORD Milliseconds(std::chrono::milliseconds limit) {
  return limit.count() < 0 ? INFINITE : static_cast<DWORD>(limit.count());
}

// One packet's overlapped call: what the system is given (the OVERLAPPED,
// its event, the buffer) lives here, on the heap, so that a call the
// system never gives back can keep it after its endpoint is gone.
struct OverlappedSlot {
  OVERLAPPED overlapped{};
  HANDLE event = nullptr;
  std::array<std::uint8_t, 256> buffer{};
  ULONG length = 0;  // what WinUSB writes back for the call
  std::size_t submitted = 0;
  std::chrono::steady_clock::time_point submittedAt;
  bool inFlight = false;
};

}  // namespace zq
