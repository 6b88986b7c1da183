/*
 * Maps the three standard streams to their POSIX descriptors for terminal checks and full writes;
 * bytes go out unchanged.
 */
#include "platform/standard_streams.h"

#include <unistd.h>

#include <cerrno>

namespace zq {

namespace {

int Descriptor(StandardStream stream) {
  switch (stream) {
    case StandardStream::kInput:
      return STDIN_FILENO;
    case StandardStream::kOutput:
      return STDOUT_FILENO;
    case StandardStream::kError:
      return STDERR_FILENO;
  }
  // Reached only for a value outside the enum; isatty and write then fail on -1.
  return -1;
}

}  // namespace

bool IsTerminal(StandardStream stream) {
  return isatty(Descriptor(stream)) != 0;
}

int StandardStreamWriter::Write(std::string_view bytes) {
  const int fd = Descriptor(stream_);
  // Loops over partial writes and retries interrupts. A write that returns 0 sets no errno, so it
  // is reported as EIO.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return n < 0 ? errno : EIO;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace zq
