#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zq {

enum class StandardStream { kInput, kOutput, kError };

// Whether the stream is a terminal (a console window on Windows) rather than
// a pipe or a file.
bool IsTerminal(StandardStream stream);

// Writes the program's UTF-8 text to standard output or standard error. To
// a pipe or a file the bytes go as they are; to a console on Windows they go
// as wide characters, so that Korean names show whatever the console's code
// page (a character cut at the end of one write is completed by the next).
// How many bytes at the end of `utf8` begin a character whose last bytes
// are missing (0 to 3): what a console write keeps back for the next one.
std::size_t IncompleteUtf8Tail(std::string_view utf8);

class StandardStreamWriter {
 public:
  explicit StandardStreamWriter(StandardStream stream) : stream_(stream) {}

  // Writes all of `bytes`: 0, or the system's reason as an errno value
  // (EPIPE for a reader gone, ENOSPC for a full disk).
  int Write(std::string_view bytes);

 private:
  StandardStream stream_;
  // The start of a character whose last bytes are still to come (console only).
  std::string pending_;
};

}  // namespace zq
