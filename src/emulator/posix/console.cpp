#include "emulator/console.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <system_error>
#include <thread>

#include "emulator/posix/close_fd.h"
#include "emulator/posix/listen_socket.h"
#include "link/wire_codes.h"
#include "platform/device_directory.h"
#include "texts/translate.h"

namespace zq::emu {
namespace fs = std::filesystem;

// The interface folder's two listening Unix sockets and the connections of
// the hosts, served by one poll loop.
struct Console::Endpoints {
  explicit Endpoints(Console& owner) : console(owner) {}

  void AcceptAll();
  bool StartSession();
  void EndSession(const char* why);
  // Reads and answers one packet of the session; false when the session ends.
  bool ServePacket();
  bool SendReply(const Packet& reply, std::size_t length);
  void Log(const std::string& line) const { console.Log(line); }

  Console& console;
  PacketResponder& responder_ = console.responder_;
  int listen00_ = -1;
  int listen02_ = -1;
  int stopFd_ = -1;
  std::deque<int> waiting00_;  // console-to-host connections not yet paired
  std::deque<int> waiting02_;  // host-to-console connections waiting for their session
  int session00_ = -1;
  int session02_ = -1;
};

Console::Console(ConsoleConfig config)
    : config_(std::move(config)),
      responder_(config_),
      endpoints_(std::make_unique<Endpoints>(*this)) {
  endpoints_->stopFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

Console::~Console() {
  Close();
  CloseFd(endpoints_->stopFd_);
}

bool Console::Open(std::string& error) {
  Endpoints& e = *endpoints_;
  if (e.stopFd_ < 0) {
    error = "eventfd failed";
    return false;
  }
  std::string name = config_.interfaceName;
  if (name.empty()) {
    name = "zq61-emu-" + std::to_string(::getpid());
  }
  interfaceDir_ = config_.deviceDir / name;
  std::error_code ec;
  // A device directory made here is private to this user, as a runtime folder is.
  if (fs::create_directories(config_.deviceDir, ec)) {
    fs::permissions(config_.deviceDir, fs::perms::owner_all, ec);
  }
  if (ec) {
    error = Fill(Tr("cannot create %1: %2"), {config_.deviceDir.string(), ec.message()});
    return false;
  }
  fs::create_directories(interfaceDir_, ec);
  if (ec) {
    error = Fill(Tr("cannot create %1: %2"), {interfaceDir_.string(), ec.message()});
    return false;
  }
  // The console-to-host endpoint comes last: a host's device search opens it,
  // and then the other one must already be there.
  e.listen02_ = ListenSeqpacket(interfaceDir_ / kHostToConsolePipe, error);
  if (e.listen02_ >= 0) {
    e.listen00_ = ListenSeqpacket(interfaceDir_ / kConsoleToHostPipe, error);
  }
  if (e.listen00_ < 0) {
    Close();
    return false;
  }
  devicePath_ = interfaceDir_.string();
  Log("console ready at " + interfaceDir_.string());
  return true;
}

void Console::Close() {
  Endpoints& e = *endpoints_;
  if (e.session00_ >= 0 || e.session02_ >= 0) {
    e.EndSession("console closing");
  }
  for (int fd : e.waiting00_) {
    ::close(fd);
  }
  for (int fd : e.waiting02_) {
    ::close(fd);
  }
  e.waiting00_.clear();
  e.waiting02_.clear();
  CloseFd(e.listen00_);
  CloseFd(e.listen02_);
  if (!interfaceDir_.empty()) {
    std::error_code ec;
    fs::remove(interfaceDir_ / kConsoleToHostPipe, ec);
    fs::remove(interfaceDir_ / kHostToConsolePipe, ec);
    fs::remove(interfaceDir_, ec);  // only when nothing else was put there
    interfaceDir_.clear();
    devicePath_.clear();
  }
}

void Console::Stop() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(endpoints_->stopFd_, &one, sizeof one);
}

void Console::Endpoints::AcceptAll() {
  // PIPE02 first: a host connects its PIPE00 before its PIPE02, so every
  // PIPE00 partner of an accepted PIPE02 is then waiting to be accepted.
  // The other order could take a PIPE02 whose PIPE00 arrived after the
  // PIPE00 queue was emptied, find no partner and close it: the host's
  // session was lost and its identification never answered.
  for (int fd; (fd = AcceptPending(listen02_)) >= 0;) {
    waiting02_.push_back(fd);
  }
  for (int fd; (fd = AcceptPending(listen00_)) >= 0;) {
    waiting00_.push_back(fd);
  }
  // Probes of the device search close at once; forget them.
  for (auto it = waiting00_.begin(); it != waiting00_.end();) {
    if (PeerClosed(*it)) {
      ::close(*it);
      it = waiting00_.erase(it);
    } else {
      ++it;
    }
  }
}

bool Console::Endpoints::StartSession() {
  while (!waiting02_.empty()) {
    const int in = waiting02_.front();
    waiting02_.pop_front();
    if (waiting00_.empty() || PeerClosed(in)) {
      ::close(in);  // a host without an open console-to-host pipe
      continue;
    }
    session02_ = in;
    session00_ = waiting00_.front();
    waiting00_.pop_front();
    responder_.StartSession();
    console.inSession_ = true;
    Log("host connected");
    return true;
  }
  return false;
}

void Console::Endpoints::EndSession(const char* why) {
  CloseFd(session00_);
  CloseFd(session02_);
  responder_.Abandon();
  console.inSession_ = false;
  ++console.sessionsEnded_;
  Log(std::string("host gone: ") + why);
}

bool Console::Endpoints::SendReply(const Packet& reply, std::size_t length) {
  for (;;) {
    const ssize_t n = ::send(session00_, reply.data(), length, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n >= 0) {
      return true;
    }
    if (errno == EINTR) {
      continue;
    }
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      return false;
    }
    pollfd fds[2] = {{session00_, POLLOUT, 0}, {stopFd_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) {
      return false;
    }
    if ((fds[1].revents & POLLIN) != 0) {
      return false;
    }
  }
}

bool Console::Endpoints::ServePacket() {
  // One byte more than a packet shows a host that writes too much.
  std::uint8_t buffer[wire::kPacketSize + 1];
  const ssize_t n = ::recv(session02_, buffer, sizeof buffer, MSG_DONTWAIT);
  if (n < 0) {
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
  }
  if (n == 0) {
    EndSession("closed");
    return false;
  }
  if (responder_.Paced() && PeerClosed(session00_)) {
    responder_.HostLeft();  // it wrote ahead and left: no line holds this
  }
  const std::span<const std::uint8_t> packet(buffer, std::min<std::size_t>(n, wire::kPacketSize));
  for (const OutgoingReply& reply : responder_.OnPacket(packet)) {
    if (reply.delay.count() > 0) {
      std::this_thread::sleep_for(reply.delay);  // a console slow to answer
    }
    if (reply.halt == OutgoingReply::Halt::kIn) {
      continue;  // a socket cannot halt: the reply is not sent
    }
    if (!SendReply(reply.bytes, reply.length)) {
      EndSession("reply not taken");
      return false;
    }
  }
  if (responder_.LeaveRequested()) {
    EndSession("left");
    return false;
  }
  return true;
}

void Console::Run() {
  Endpoints& e = *endpoints_;
  for (;;) {
    if (e.session02_ < 0) {
      e.AcceptAll();
      e.StartSession();
    }
    pollfd fds[5];
    nfds_t count = 0;
    fds[count++] = {e.stopFd_, POLLIN, 0};
    fds[count++] = {e.listen00_, POLLIN, 0};
    fds[count++] = {e.listen02_, POLLIN, 0};
    if (e.session02_ >= 0) {
      fds[count++] = {e.session02_, POLLIN, 0};
      fds[count++] = {e.session00_, 0, 0};  // hang-up only
    }
    const int timeout =
        e.session02_ >= 0 && responder_.InBlock() ? static_cast<int>(config_.blockGap.count()) : -1;
    const int ready = ::poll(fds, count, timeout);
    if (ready < 0) {
      if (errno == EINTR) {
        continue;
      }
      Log(std::string("poll: ") + std::strerror(errno));
      return;
    }
    if ((fds[0].revents & POLLIN) != 0) {
      std::uint64_t value = 0;
      [[maybe_unused]] const ssize_t n = ::read(e.stopFd_, &value, sizeof value);
      return;
    }
    if (ready == 0) {
      // The host stopped inside a block. Its remaining data packets must
      // never be read as commands, so the session ends: the host finds its
      // pipes closed and has to connect anew.
      e.EndSession("block abandoned by the host");
      continue;
    }
    if ((fds[1].revents | fds[2].revents) != 0) {
      e.AcceptAll();
    }
    if (e.session02_ < 0) {
      continue;
    }
    if (fds[3].revents != 0) {
      // Serve what is queued before looking at a hang-up: a host may write its
      // last packets and close at once.
      if (!e.ServePacket()) {
        continue;
      }
    } else if (fds[4].revents != 0) {
      e.EndSession("closed");
    }
  }
}

}  // namespace zq::emu
