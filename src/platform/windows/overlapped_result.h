#pragma once

#include "platform/windows/windows_api.h"

namespace zq {

// The outcome of an overlapped call whose event has been seen signalled,
// as GetOverlappedResult gives it. Under Wine the event can be seen before
// the call's status has been written (the thread that made the call
// writes it when it next waits), so ERROR_IO_INCOMPLETE is waited out,
// alertably, for up to a second.
inline BOOL FinishedOverlappedResult(HANDLE handle, OVERLAPPED* overlapped, DWORD* moved) {
  for (int i = 0; i < 1000; ++i) {
    if (::GetOverlappedResult(handle, overlapped, moved, FALSE)) {
      return TRUE;
    }
    if (::GetLastError() != ERROR_IO_INCOMPLETE) {
      return FALSE;
    }
    ::SleepEx(1, TRUE);
  }
  return FALSE;
}

}  // namespace zq
