/*
 * Collects stream output in an 8 KiB buffer and passes it to a StandardStreamWriter when the
 * buffer fills, on sync and on destruction. The first nonzero error the writer returns is kept for
 * Error().
 */
#include "cli/standard_output_buffer.h"

#include <string_view>

namespace zq::cli {

StandardOutputBuffer::StandardOutputBuffer(StandardStream stream) : writer_(stream) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

StandardOutputBuffer::~StandardOutputBuffer() {
  Drain();
}

bool StandardOutputBuffer::Drain() {
  const std::string_view buffered(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  // The buffer is reset before writing, so a failed write drops those bytes instead of retrying
  // them on the next drain.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  if (buffered.empty()) {
    return true;
  }
  if (const int error = writer_.Write(buffered); error != 0) {
    // Only the first error is kept. Later failures still return false but do not replace it.
    if (error_ == 0) {
      error_ = error;
    }
    return false;
  }
  return true;
}

StandardOutputBuffer::int_type StandardOutputBuffer::overflow(int_type c) {
  if (!Drain()) {
    return traits_type::eof();
  }
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int StandardOutputBuffer::sync() {
  return Drain() ? 0 : -1;
}

}  // namespace zq::cli
