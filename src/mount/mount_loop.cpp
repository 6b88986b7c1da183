// The mount's request loop: stop signals, the wait for open files, and
// where the end of the mount keeps what it could not send.
#define FUSE_USE_VERSION 35
#include "mount/mount_loop.h"

#include <fuse_lowlevel.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "mount/card_file_system.h"
#include "texts/translate.h"

namespace zq::mount {

namespace {

// Counted by SIGINT, SIGTERM and SIGHUP: the mount ends once its open files
// are closed, or after kStopWait; a second one ends the wait at once (what
// is unsent is still sent or kept).
volatile std::sig_atomic_t g_stops = 0;
constexpr auto kStopWait = std::chrono::seconds(10);

void OnStopSignal(int) {
  g_stops = g_stops + 1;
}
void OnAlarm(int) {}  // only interrupts the wait for the next request

void SetHandler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a blocked read returns and the loop looks
  ::sigaction(signal, &action, nullptr);
}

// While it lives, interrupts the calling thread's wait for the next request
// five times a second (SIGALRM, whose handler does nothing), so that the
// loop looks again at what it waits for. Aimed at that thread: another one
// could take a signal sent to the process.
class Ticker {
 public:
  Ticker()
      : target_(::pthread_self()), thread_([this](const std::stop_token& stop) {
          while (!stop.stop_requested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ::pthread_kill(target_, SIGALRM);
          }
        }) {}

 private:
  pthread_t target_;
  std::jthread thread_;
};

}  // namespace

void NoteStopSignals() {
  g_stops = 0;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SetHandler(signal, OnStopSignal);
  }
  SetHandler(SIGALRM, OnAlarm);
  std::signal(SIGPIPE, SIG_IGN);
}

void RestoreStopSignals() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGALRM}) {
    std::signal(signal, SIG_DFL);
  }
}

// Answers requests one at a time until the mount is gone, or a stop signal
// came and no program holds a file open any more (or kStopWait passed).
int ServeRequests(fuse_session* session, CardFileSystem& fileSystem, std::ostream& err) {
  fuse_buf buffer{};
  int result = 0;
  std::optional<std::chrono::steady_clock::time_point> deadline;
  std::size_t saidOpen = 0;
  std::optional<Ticker> ticker;
  while (!fuse_session_exited(session)) {
    if (g_stops != 0) {
      const auto now = std::chrono::steady_clock::now();
      if (!deadline) {
        deadline = now + kStopWait;
        ticker.emplace();
      }
      const std::vector<std::string> open = fileSystem.OpenPaths();
      if (open.empty() || now >= *deadline || g_stops > 1) {
        break;
      }
      if (open.size() != saidOpen) {
        saidOpen = open.size();
        std::string names;
        for (const std::string& path : open) {
          names += " " + path;
        }
        err << "zq61-cli mount: "
            << Fill(Tr("waiting up to %1 s for files programs hold open:%2"),
                    {std::to_string(kStopWait.count()), names})
            << '\n'
            << std::flush;
      }
    }
    const int got = fuse_session_receive_buf(session, &buffer);
    if (got == -EINTR || got == -EAGAIN) {
      continue;
    }
    if (got <= 0) {
      result = got;
      break;
    }
    fuse_session_process_buf(session, &buffer);
  }
  std::free(buffer.mem);
  return result;
}

// Where the end of the mount keeps what it could not send: a folder of its
// own below $XDG_DATA_HOME/zq61 (else ~/.local/share/zq61), made only when
// something is kept.
std::filesystem::path KeepFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  const std::filesystem::path root =
      data != nullptr && data[0] == '/'
          ? std::filesystem::path(data) / "zq61"
          : std::filesystem::path(home != nullptr && home[0] != '\0' ? home : "/") / ".local" /
                "share" / "zq61";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return root / ("kept-" + std::string(stamp) + "-" + std::to_string(::getpid()));
}

}  // namespace zq::mount
