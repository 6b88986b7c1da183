#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/windows/windows_api.h"

namespace zq::test {

// A prefix of named pipes no other test uses: "\\.\pipe\zq61-test-<pid>-<n>".
std::string UniquePipePrefix();

// The server end of one named pipe in message mode, made by a test and
// served synchronously: a host's CreateFileA connects to it at once.
class TestPipe {
 public:
  explicit TestPipe(const std::string& path);
  ~TestPipe();
  TestPipe(const TestPipe&) = delete;
  TestPipe& operator=(const TestPipe&) = delete;

  bool Valid() const { return pipe_ != INVALID_HANDLE_VALUE; }
  // One message; false when the pipe does not take it whole.
  bool Send(const std::vector<std::uint8_t>& message);
  // The next message (at most 1024 bytes), waiting for it; empty when the
  // host has gone.
  std::vector<std::uint8_t> Receive();
  // The server's end goes: the host sees a broken pipe.
  void Close();

 private:
  HANDLE pipe_;
};

// A 256-byte packet whose every byte is `fill`, but byte 0 = `code`.
std::vector<std::uint8_t> PacketOf(std::uint8_t code, std::uint8_t fill);

}  // namespace zq::test
