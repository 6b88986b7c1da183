// The console's pipes on Windows, over named pipes served by the test:
// packets keep their bounds, a cancelled read leaves nothing behind, a peer
// that closes is gone, and a resync drops what is left of an old reply.
#include "platform/windows/pipe_endpoint.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/cancel_signal.h"
#include "platform/device_directory.h"
#include "platform/windows/pipe_device.h"
#include "platform/windows/test_pipe.h"

namespace zq {
namespace {

using namespace std::chrono_literals;
using test::PacketOf;
using test::TestPipe;

// The two pipes of one device, served by the test, and the host's ends.
struct PipeFixture {
  PipeFixture()
      : prefix(test::UniquePipePrefix()),
        toHost(prefix + "\\" + kConsoleToHostPipe),
        fromHost(prefix + "\\" + kHostToConsolePipe),
        device(prefix, std::make_shared<PipePairs>()) {
    int error = 0;
    in = device.OpenPipe(kConsoleToHostPipe, error);
    out = device.OpenPipe(kHostToConsolePipe, error);
  }

  std::string prefix;
  TestPipe toHost;    // the console's end of PIPE00
  TestPipe fromHost;  // the console's end of PIPE02
  PipeDevice device;
  std::unique_ptr<Endpoint> in;
  std::unique_ptr<Endpoint> out;
  CancelSignal cancel;
};

TEST(PipeEndpointTest, EachPacketIsOneMessageBothWays) {
  PipeFixture f;
  ASSERT_TRUE(f.in && f.out);
  std::size_t moved = 0;
  // Two packets written back to back arrive as two messages.
  EXPECT_EQ(f.out->TryWrite(PacketOf(0x20, 0xA1), moved), IoResult::kOk);
  EXPECT_EQ(moved, 256u);
  EXPECT_EQ(f.out->Write(PacketOf(0x21, 0xB2), moved, f.cancel), IoResult::kOk);
  EXPECT_EQ(f.fromHost.Receive(), PacketOf(0x20, 0xA1));
  EXPECT_EQ(f.fromHost.Receive(), PacketOf(0x21, 0xB2));

  // Replies: two whole packets, a short one, one longer than a packet (a
  // failure whose rest is dropped), then a whole one again.
  ASSERT_TRUE(f.toHost.Send(PacketOf(0x21, 1)));
  ASSERT_TRUE(f.toHost.Send(PacketOf(0x22, 2)));
  ASSERT_TRUE(f.toHost.Send(std::vector<std::uint8_t>(10, 3)));
  ASSERT_TRUE(f.toHost.Send(std::vector<std::uint8_t>(300, 4)));
  ASSERT_TRUE(f.toHost.Send(PacketOf(0x23, 5)));
  std::vector<std::uint8_t> buffer(256);
  EXPECT_EQ(f.in->TryRead(buffer, moved), IoResult::kOk);
  EXPECT_EQ(moved, 256u);
  EXPECT_EQ(buffer, PacketOf(0x21, 1));
  EXPECT_EQ(f.in->Read(buffer, moved, f.cancel), IoResult::kOk);
  EXPECT_EQ(buffer, PacketOf(0x22, 2));
  EXPECT_EQ(f.in->Read(buffer, moved, f.cancel), IoResult::kOk);
  EXPECT_EQ(moved, 10u);
  EXPECT_EQ(f.in->Read(buffer, moved, f.cancel), IoResult::kFailed);
  EXPECT_EQ(f.in->Read(buffer, moved, f.cancel), IoResult::kOk);
  EXPECT_EQ(moved, 256u);
  EXPECT_EQ(buffer, PacketOf(0x23, 5));
  // Nothing queued: the attempt does not wait.
  EXPECT_EQ(f.in->TryRead(buffer, moved), IoResult::kWouldBlock);
}

TEST(PipeEndpointTest, ACancelledReadReturnsAtOnceAndLeavesNothingInFlight) {
  PipeFixture f;
  ASSERT_TRUE(f.in);
  std::vector<std::uint8_t> buffer(256);
  std::size_t moved = 0;
  std::thread firer([&] {
    std::this_thread::sleep_for(100ms);
    f.cancel.Fire();
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(f.in->Read(buffer, moved, f.cancel), IoResult::kCancelled);
  const auto took = std::chrono::steady_clock::now() - start;
  firer.join();
  EXPECT_GE(took, 90ms);
  EXPECT_LT(took, 1000ms);
  EXPECT_EQ(moved, 0u);
  // Already fired: the read does not wait at all.
  EXPECT_EQ(f.in->Read(buffer, moved, f.cancel), IoResult::kCancelled);

  // The cancelled reads took nothing: the next packet reaches the next read whole.
  f.cancel.Clear();
  ASSERT_TRUE(f.toHost.Send(PacketOf(0x71, 9)));
  EXPECT_EQ(f.in->Read(buffer, moved, f.cancel), IoResult::kOk);
  EXPECT_EQ(moved, 256u);
  EXPECT_EQ(buffer, PacketOf(0x71, 9));
}

TEST(PipeEndpointTest, APeerThatClosesIsGoneForReadsAndWrites) {
  PipeFixture f;
  ASSERT_TRUE(f.in && f.out);
  EXPECT_FALSE(f.in->PeerGone());
  EXPECT_FALSE(f.out->PeerGone());
  std::vector<std::uint8_t> buffer(256);
  std::size_t moved = 0;
  // A read waiting when the console's end goes.
  std::thread closer([&] {
    std::this_thread::sleep_for(100ms);
    f.toHost.Close();
  });
  EXPECT_EQ(f.in->Read(buffer, moved, f.cancel), IoResult::kGone);
  closer.join();
  EXPECT_TRUE(f.in->PeerGone());
  EXPECT_EQ(f.in->TryRead(buffer, moved), IoResult::kGone);

  f.fromHost.Close();
  EXPECT_TRUE(f.out->PeerGone());
  EXPECT_EQ(f.out->Write(PacketOf(0x20, 0), moved, f.cancel), IoResult::kGone);
}

TEST(PipeEndpointTest, AWrittenBehindPacketThatFailsFailsTheReadForItsReply) {
  PipeFixture f;
  ASSERT_TRUE(f.in && f.out);
  std::size_t moved = 0;
  // Packets the console does not read fill its pipe until one stays in
  // flight behind the caller's back.
  int written = 0;
  IoResult r = IoResult::kOk;
  while (written < 64 && (r = f.out->TryWrite(PacketOf(0x20, 0), moved)) == IoResult::kOk) {
    ++written;
  }
  if (r != IoResult::kWouldBlock) {
    GTEST_SKIP() << "the pipe took " << written << " packets without waiting";
  }
  // The console goes: the packet in flight fails, and the read for its
  // reply says so at once instead of waiting for a reply that cannot come.
  CancelSignal done;
  std::thread safety([&] {
    if (!done.WaitFired(3000ms)) {
      f.cancel.Fire();  // a read that waits for ever fails the test, not the run
    }
  });
  f.fromHost.Close();
  std::vector<std::uint8_t> buffer(256);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(f.in->Read(buffer, moved, f.cancel), IoResult::kGone);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
  done.Fire();
  safety.join();
}

TEST(PipeEndpointTest, AWriteToAClosedPipeIsRefusedAtOnce) {
  PipeFixture f;
  ASSERT_TRUE(f.out);
  f.fromHost.Close();
  std::size_t moved = 0;
  EXPECT_EQ(f.out->TryWrite(PacketOf(0x20, 0), moved), IoResult::kGone);
  EXPECT_EQ(moved, 0u);
}

TEST(PipeEndpointTest, ResyncDropsWhatIsLeftOfOldReplies) {
  PipeFixture f;
  ASSERT_TRUE(f.in && f.out);
  ASSERT_TRUE(f.toHost.Send(PacketOf(0x21, 1)));  // a late reply
  ASSERT_TRUE(f.toHost.Send(PacketOf(0x21, 2)));  // and another
  f.in->Resync();
  f.out->Resync();  // nothing written behind: returns at once
  ASSERT_TRUE(f.toHost.Send(PacketOf(0x41, 3)));
  std::vector<std::uint8_t> buffer(256);
  std::size_t moved = 0;
  EXPECT_EQ(f.in->Read(buffer, moved, f.cancel), IoResult::kOk);
  EXPECT_EQ(buffer, PacketOf(0x41, 3));
  // A quiet pipe: the resync returns at once.
  const auto start = std::chrono::steady_clock::now();
  f.in->Resync();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
}

TEST(PipeEndpointTest, APipeThatIsNotThereDoesNotOpen) {
  PipeDevice device(test::UniquePipePrefix(), std::make_shared<PipePairs>());
  int error = 0;
  EXPECT_EQ(device.OpenPipe(kConsoleToHostPipe, error), nullptr);
  EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(device.OpenPipe("PIPE07", error), nullptr);
  EXPECT_EQ(device.PipePath("PIPE02"), device.Name() + "\\PIPE02");
}

}  // namespace
}  // namespace zq
