#pragma once

#include <array>
#include <streambuf>

#include "platform/standard_streams.h"

namespace zq::cli {

// An output stream buffer over standard output or standard error that keeps
// the reason of the first write that failed, so that the run can say why its
// output was lost even when that happened long before its end.
class StandardOutputBuffer : public std::streambuf {
 public:
  explicit StandardOutputBuffer(StandardStream stream);
  ~StandardOutputBuffer() override;
  StandardOutputBuffer(const StandardOutputBuffer&) = delete;
  StandardOutputBuffer& operator=(const StandardOutputBuffer&) = delete;

  // errno of the first failed write; 0 while every write went through.
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  // Writes out what is buffered; false (and the error kept) when it could not.
  bool Drain();

  StandardStreamWriter writer_;
  int error_ = 0;
  std::array<char, 8192> buffer_{};
};

}  // namespace zq::cli
