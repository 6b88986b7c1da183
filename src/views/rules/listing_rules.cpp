/*
 * Maps a failed console listing to its one message, and filters the names the console lists before
 * they become rows or nodes.
 */
#include "views/rules/listing_rules.h"

#include "operations/operation_texts.h"

namespace zq {

std::string ListingFailureMessage(Status status, bool connected) {
  switch (status) {
    case status::kConsoleFailed:
      return text::kConsoleError;
    case status::kUnformatted:
      return text::kUnformattedSmc;
    case status::kCommError:
      return text::kCommunicationError;
    case status::kTimedOut:
      return text::kTimedOut;
    case status::kStopped:
      return text::kProcessCanceled;
    default:
      return connected ? text::kUnknownError : text::kNotConnected;
  }
}

bool IsListableConsoleName(std::string_view rawName) {
  if (rawName.empty() || rawName == "." || rawName == "..") {
    return false;
  }
  // The three-byte view includes the NUL, which a plain C string would end at, so a name holding a
  // backslash, a slash or a NUL is refused.
  return rawName.find_first_of(std::string_view("\\/\0", 3)) == std::string_view::npos;
}

}  // namespace zq
