/*
 * Creates the console's non-blocking Unix seqpacket listener, replacing a stale socket file, then
 * accepts pending connections and checks for hang-ups without waiting.
 */
#include "emulator/posix/listen_socket.h"
#include "texts/translate.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zq::emu {

int ListenSeqpacket(const std::filesystem::path& path, std::string& error) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string& text = path.native();
  // The path must leave room for the NUL copied after it.
  if (text.size() >= sizeof address.sun_path) {
    error = Fill(Tr("endpoint path too long: %s"), {text});
    return -1;
  }
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  struct stat info {};
  // lstat checks the path itself, not a link's target; any other kind of file there makes the call
  // fail.
  if (::lstat(text.c_str(), &info) == 0) {
    if (!S_ISSOCK(info.st_mode)) {
      error = Fill(Tr("not an endpoint, left alone: %s"), {text});
      return -1;
    }
    ::unlink(text.c_str());
  }
  const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = std::string("socket: ") + std::strerror(errno);
    return -1;
  }
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 64) != 0) {
    // errno is kept first, since close may change it.
    const int reason = errno;
    error = Fill(Tr("cannot listen at %1: %2"), {text, std::strerror(reason)});
    ::close(fd);
    return -1;
  }
  return fd;
}

int AcceptPending(int listenFd) {
  for (;;) {
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    // Only a signal retries; with none pending, -1 comes back at once.
    if (fd >= 0 || errno != EINTR) {
      return fd;
    }
  }
}

bool PeerClosed(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0) {
    return false;
  }
  return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace zq::emu
