// The link keeps every reply with its own command: a reply that comes after
// its time-out is thrown away, and a console that is gone drops the pipes.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "emulator/console.h"
#include "link/link_session.h"
#include "link/wire_codes.h"
#include "platform/device_transport.h"
#include "platform/posix/socket_endpoint.h"
#include "support/emulated_console.h"
#include "support/vanishing_console.h"

namespace zq {
namespace {

using namespace std::chrono_literals;

// A console on socket pairs that answers each disk information request with
// 0x21 and the request's number in every field, the first one only after
// `lateBy`; it leaves (closes its ends, and opens no more) after `leaveAfter`
// requests. Each time the host opens its read pipe a new session begins.
class SlowConsole : public DeviceTransport {
 public:
  SlowConsole(std::chrono::milliseconds lateBy, int leaveAfter)
      : lateBy_(lateBy), leaveAfter_(leaveAfter) {}
  ~SlowConsole() override {
    for (std::thread& thread : threads_) {
      thread.join();
    }
  }

  std::unique_ptr<Endpoint> OpenPipe(std::string_view name) override {
    ++opens;
    if (left_) {
      return nullptr;  // the console is gone
    }
    if (name == "PIPE00") {
      int toHost[2];
      int toConsole[2];
      EXPECT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK, 0, toHost), 0);
      EXPECT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, toConsole), 0);
      hostWrite_ = toConsole[0];
      ::fcntl(hostWrite_, F_SETFL, O_NONBLOCK);
      threads_.emplace_back([=, this] { Serve(toConsole[1], toHost[1]); });
      return std::make_unique<SocketEndpoint>(toHost[0]);
    }
    if (hostWrite_ < 0) {
      return nullptr;
    }
    return std::make_unique<SocketEndpoint>(std::exchange(hostWrite_, -1));
  }
  int opens = 0;

 private:
  void Serve(int in, int out) {
    std::uint8_t packet[256];
    while (number_ < leaveAfter_ && ::recv(in, packet, sizeof packet, 0) == 256) {
      std::uint8_t reply[256] = {};
      if (packet[0] == wire::cmd::kIdentify) {
        reply[15] = 2;
      } else {
        const int number = ++number_;
        reply[0] = wire::reply::kDiskInfo;
        std::fill(reply + 1, reply + 13, static_cast<std::uint8_t>(number));
        if (number == 1) {
          std::this_thread::sleep_for(lateBy_);
        }
        left_ = number >= leaveAfter_;
      }
      ::send(out, reply, sizeof reply, MSG_NOSIGNAL);
    }
    ::close(in);
    ::close(out);
  }

  std::chrono::milliseconds lateBy_;
  int leaveAfter_;
  std::atomic<int> number_{0};
  std::atomic<bool> left_{false};
  int hostWrite_ = -1;
  std::vector<std::thread> threads_;
};

TEST(LinkResyncTest, AReplyAfterItsTimeOutNeverAnswersTheNextCommand) {
  auto console = std::make_shared<SlowConsole>(300ms, 3);
  LinkSession session(console, LinkTiming{20ms});  // the 5 s reply wait lasts 100 ms
  ASSERT_EQ(session.Connect(), status::kOk);
  std::uint32_t total = 0, used = 0, free = 0;
  EXPECT_EQ(session.QueryDiskInfo(total, used, free), status::kTimedOut);
  std::this_thread::sleep_for(400ms);  // the late reply has come meanwhile
  session.SetTiming(LinkTiming{1000ms});
  // A new session: the first one's late reply went with it.
  ASSERT_EQ(session.QueryDiskInfo(total, used, free), status::kOk);
  EXPECT_EQ(total, 0x02020202u);  // the second request's own reply
  ASSERT_EQ(session.QueryDiskInfo(total, used, free), status::kOk);
  EXPECT_EQ(total, 0x03030303u);
  // The console leaves: the next write finds it gone, the link drops its
  // pipes, and the next Connect asks the transport again.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(session.QueryDiskInfo(total, used, free), status::kIoFailed);
  EXPECT_FALSE(session.IsConnected());
  EXPECT_EQ(session.QueryDiskInfo(total, used, free), status::kIoFailed);
  EXPECT_EQ(session.Connect(), status::kOpenPortFailed);
  EXPECT_EQ(console->opens, 6);
}

TEST(LinkResyncTest, AReplyLaterThanTheNextCommandsStartIsDroppedWithItsSession) {
  test::EmulatedConsole console;
  console.Console().AddFault(emu::Fault::Late(wire::cmd::kDiskInfo, 0, 400));
  auto session = console.Connected(20ms);  // the 5 s reply wait lasts 100 ms
  std::uint32_t total = 0, used = 0, free = 0;
  EXPECT_EQ(session->QueryDiskInfo(total, used, free), status::kTimedOut);
  session->SetTiming(LinkTiming{1000ms});
  // At once: the late reply comes while the identification waits for its own.
  std::array<std::uint8_t, wire::kIdentificationSize> id{};
  ASSERT_EQ(session->Query(2, id), status::kOk);
  EXPECT_EQ(id[wire::kFirmwareMajorOffset], 2);
  EXPECT_EQ(id[0], 'Z');
  EXPECT_FALSE(session->IsConnected());  // only the program's Connect sets it again
  ASSERT_EQ(session->QueryDiskInfo(total, used, free), status::kOk);
  EXPECT_EQ(total, 16u * 1024 * 1024);
  ASSERT_EQ(session->Connect(), status::kOk);
  EXPECT_TRUE(session->IsConnected());
}

TEST(LinkResyncTest, AnIdentificationOfFirmwareZeroIsAnotherReplyAndRefused) {
  test::EmulatedConsole console;
  auto session = console.Connected();
  std::array<std::uint8_t, wire::kIdentificationSize> id{};
  struct Case {
    std::uint8_t major, minor;
    Status query;
  };
  for (const Case c : {Case{0, 0, status::kCommError}, Case{0, 9, status::kOk},
                       Case{0, 0, status::kCommError}, Case{1, 0, status::kOk}}) {
    console.Console().SetFirmware(c.major, c.minor);
    EXPECT_EQ(session->Query(2, id), c.query) << int{c.major} << "." << int{c.minor};
  }
  console.Console().SetFirmware(0, 0);
  EXPECT_EQ(session->Connect(), status::kCommError);
  EXPECT_FALSE(session->IsConnected());
  console.Console().SetFirmware(1, 4);
  ASSERT_EQ(session->Connect(), status::kOk);
  EXPECT_EQ(session->BlockSize(), LinkSession::kSmallBlock);
}

TEST(LinkResyncTest, AFailedCallAfterWhichTheConsoleIsGoneDropsTheLink) {
  for (const bool vanishes : {true, false}) {
    auto console = std::make_shared<test::VanishingConsole>(vanishes);
    LinkSession session(console);
    ASSERT_EQ(session.Connect(), status::kOk);
    std::uint32_t total = 0, used = 0, free = 0;
    EXPECT_EQ(session.QueryDiskInfo(total, used, free), status::kIoFailed) << vanishes;
    EXPECT_EQ(session.IsConnected(), !vanishes);
    EXPECT_EQ(session.ConsoleLeft(), vanishes);
  }
}

}  // namespace
}  // namespace zq
