/*
 * Turns the ZQ61_TRANSPORT environment variable into a transport choice and builds the console
 * transport from it; only "usb" and "dir" narrow the search.
 */
#include "platform/transport_choice.h"

#include <cstdlib>

namespace zq {

TransportChoice ParseTransportChoice(std::string_view text) {
  if (text == "usb") {
    return TransportChoice::kUsb;
  }
  if (text == "dir") {
    return TransportChoice::kDirectory;
  }
  return TransportChoice::kUsbThenDirectory;
}

TransportChoice TransportChoiceFromEnvironment() {
  const char* text = std::getenv("ZQ61_TRANSPORT");
  // An unset variable is parsed as empty text, which falls to USB then directory.
  return ParseTransportChoice(text == nullptr ? "" : text);
}

ConsoleTransport MakeConsoleTransport(DiagnosticLines::Sink sink) {
  return MakeConsoleTransport(TransportChoiceFromEnvironment(), std::move(sink));
}

}  // namespace zq
