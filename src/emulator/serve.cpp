/*
 * Formats the card part of the startup line from the card path, size in MiB and firmware
 * major.minor.
 */
#include "emulator/serve.h"

#include "platform/utf8_path.h"

namespace zq::emu {

std::string CardText(const ConsoleConfig& config) {
  return "card " + Utf8OfPath(config.card) + " (" + std::to_string(config.sizeMiB) +
         " MiB, firmware " + std::to_string(config.firmwareMajor) + "." +
         std::to_string(config.firmwareMinor) + ")";
}

}  // namespace zq::emu
