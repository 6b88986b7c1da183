/*
 * Gives tests the server end of a named pipe, along with unique pipe names and test packets to put
 * over it. UniquePipePrefix joins the process id with a counter shared by every thread, so each
 * call in a process yields a new name. A TestPipe is created on a path built from that name. Send
 * and Receive then move whole messages over it. Close, or the destructor, disconnects the pipe and
 * frees the handle only once.
 */
#include "platform/windows/test_pipe.h"

#include <atomic>

namespace zq::test {

std::string UniquePipePrefix() {
  static std::atomic<int> next{0};
  return "\\\\.\\pipe\\zq61-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
         std::to_string(next++);
}

TestPipe::TestPipe(const std::string& path)
    : pipe_(::CreateNamedPipeA(path.c_str(), PIPE_ACCESS_DUPLEX,
                               PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 4096, 4096,
                               0, nullptr)) {}

TestPipe::~TestPipe() {
  Close();
}

bool TestPipe::Send(const std::vector<std::uint8_t>& message) {
  DWORD written = 0;
  return ::WriteFile(pipe_, message.data(), static_cast<DWORD>(message.size()), &written,
                     nullptr) &&
         written == message.size();
}

// A failed read, as when the host has closed its end, counts as zero bytes, so the returned vector
// is empty.
std::vector<std::uint8_t> TestPipe::Receive() {
  std::vector<std::uint8_t> message(1024);
  DWORD read = 0;
  if (!::ReadFile(pipe_, message.data(), static_cast<DWORD>(message.size()), &read, nullptr)) {
    read = 0;
  }
  message.resize(read);
  return message;
}

void TestPipe::Close() {
  if (pipe_ != INVALID_HANDLE_VALUE) {
    ::DisconnectNamedPipe(pipe_);
    ::CloseHandle(pipe_);
    pipe_ = INVALID_HANDLE_VALUE;
  }
}

std::vector<std::uint8_t> PacketOf(std::uint8_t code, std::uint8_t fill) {
  std::vector<std::uint8_t> packet(256, fill);
  packet[0] = code;
  return packet;
}

}  // namespace zq::test
