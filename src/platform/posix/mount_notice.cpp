#include "platform/mount_notice.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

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
  if (::kill(static_cast<pid_t>(notice->pid), 0) != 0 && errno == ESRCH) {
    return std::nullopt;
  }
  return notice;
}

}  // namespace zq
