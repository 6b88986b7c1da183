#include "cli/stop_signals.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <atomic>
#include <csignal>

namespace zq::cli {

namespace {

std::atomic<int> caught{0};

// The console's events, as the POSIX signals of the same meaning: Ctrl-C is
// SIGINT; Ctrl-Break, a closed console window, logging off and shutting
// down ask the program to end, as SIGTERM does.
int SignalOf(DWORD event) {
  return event == CTRL_C_EVENT ? SIGINT : SIGTERM;
}

// Runs on a thread the system starts for each event, so nothing of the
// link is interrupted: the transfer sees the stop at its next packet.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  const int signal = SignalOf(event);
  int none = 0;
  if (!caught.compare_exchange_strong(none, signal)) {
    // Asked twice: the program ends now, with the status the signal gives.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(128 + signal));
  }
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    // The system ends the process as soon as this returns: wait here so that
    // the stopped transfer can clean up and the program exit by itself (the
    // system gives it a few seconds).
    Sleep(INFINITE);
  }
  return TRUE;
}

}  // namespace

void CatchStopSignals() {
  // A program started in a new process group ignores Ctrl-C until it asks
  // for it again.
  SetConsoleCtrlHandler(nullptr, FALSE);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

int StopSignalCaught() {
  return caught.load();
}

bool WaitForInputOrStop() {
  return caught.load() == 0;
}

}  // namespace zq::cli
