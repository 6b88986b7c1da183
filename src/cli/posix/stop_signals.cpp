/*
 * Handles SIGINT and SIGTERM on one detached thread that waits for them with sigwait. The first
 * signal is recorded in `caught`, where transfers and WaitForInputOrStop poll for it. A second
 * signal ends the process with the signal's default action. After HandStopSignalsToThisThread,
 * each signal taken is forwarded to the thread that called it instead.
 */
#include "cli/stop_signals.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <atomic>
#include <thread>

namespace zq::cli {

namespace {

// Holds the number of the first stop signal, or 0 until one comes. The compare-exchange below lets
// only the first signal be stored.
std::atomic<int> caught{0};
std::atomic<bool> handedOver{false};
// handedTo is written before handedOver is set, so the catching thread reads it only after seeing
// the flag.
pthread_t handedTo{};

sigset_t StopSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

void CatchStopSignals() {
  const sigset_t set = StopSet();
  if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) {
    return;  // the signals keep their default action
  }
  std::thread([set] {
    for (;;) {
      int signal = 0;
      // A failed sigwait is simply retried.
      if (sigwait(&set, &signal) != 0) {
        continue;
      }
      if (handedOver.load()) {
        pthread_kill(handedTo, signal);
        continue;
      }
      int none = 0;
      if (!caught.compare_exchange_strong(none, signal)) {
        // Asked twice: the signal's own action, now.
        ::signal(signal, SIG_DFL);
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, signal);
        pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
        ::raise(signal);
      }
    }
  }).detach();
}

void HandStopSignalsToThisThread() {
  handedTo = pthread_self();
  handedOver.store(true);
  const sigset_t set = StopSet();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

int StopSignalCaught() {
  return caught.load();
}

bool WaitForInputOrStop() {
  constexpr int kLookMilliseconds = 50;
  for (;;) {
    if (caught.load() != 0) {
      return false;
    }
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&input, 1, kLookMilliseconds);
    // A timeout or EINTR loops back to check `caught`, so a stop is noticed within about 50 ms.
    if (ready > 0 || (ready < 0 && errno != EINTR)) {
      return true;  // a line, its end or an error: the read says which
    }
  }
}

}  // namespace zq::cli
