#include "platform/mount_notice.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

namespace zq {

namespace fs = std::filesystem;

fs::path MountNoticePath(const fs::path& deviceDir) {
  return deviceDir / "mounted";
}

namespace {

std::optional<MountNotice> ReadNotice(const fs::path& deviceDir) {
  std::ifstream in(MountNoticePath(deviceDir));
  MountNotice notice;
  if (!(in >> notice.pid) || notice.pid <= 0) {
    return std::nullopt;
  }
  in.ignore(1);
  std::getline(in, notice.mountPoint);
  return notice;
}

// Whether the process still runs. A killed mount stays a zombie until its
// parent collects it, which a parent that is busy or gone (the mount's
// parent is then the system's first process) may do seconds later: a
// zombie serves no card.
bool StillRuns(long pid) {
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
    return false;
  }
  // /proc/<pid>/stat: "pid (command) state ...", the command may hold
  // spaces and parentheses, so the state follows the last ')'.
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!std::getline(in, stat)) {
    return true;  // no /proc: the signal's answer stands
  }
  const auto close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() ||
         (stat[close + 2] != 'Z' && stat[close + 2] != 'X');
}

}  // namespace

bool WriteMountNotice(const fs::path& deviceDir, const std::string& mountPoint) {
  std::error_code ec;
  fs::create_directories(deviceDir, ec);
  const fs::path path = MountNoticePath(deviceDir);
  const fs::path partial = path.string() + ".new";
  {
    std::ofstream out(partial, std::ios::trunc);
    out << ::getpid() << '\n' << mountPoint << '\n';
    if (!out.flush()) {
      return false;
    }
  }
  fs::rename(partial, path, ec);
  return !ec;
}

void RemoveMountNotice(const fs::path& deviceDir) {
  const auto notice = ReadNotice(deviceDir);
  if (notice && notice->pid == ::getpid()) {
    std::error_code ec;
    fs::remove(MountNoticePath(deviceDir), ec);
  }
}

std::optional<MountNotice> ActiveMountNotice(const fs::path& deviceDir) {
  auto notice = ReadNotice(deviceDir);
  if (!notice || notice->pid == ::getpid()) {
    return std::nullopt;
  }
  if (!StillRuns(notice->pid)) {
    return std::nullopt;
  }
  return notice;
}

}  // namespace zq
