/*
 * Turns the emulator's command-line words into EmulatorOptions. Each option is matched in turn and
 * takes its value from the next word, and the first bad word stops parsing with a translated
 * message in `error`. Numbers are parsed whole with std::from_chars, so signs, spaces and trailing
 * text are refused. Fault specifications are colon-separated words built with the Fault factories,
 * and EmulatorUsage gives the help text that the caller prints for --help or after an error.
 */
#include "emulator/emulator_options.h"

#include <charconv>

#include "emulator/system_usage.h"
#include "platform/device_directory.h"
#include "platform/utf8_path.h"
#include "texts/translate.h"

namespace zq::emu {
namespace {

// from_chars must consume the whole text, and values above 4294967295 give an error code: "16"
// passes, while "16k" and "-1" fail.
bool ParseNumber(const std::string& text, std::uint32_t& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

// Both halves must be decimal numbers up to 255: "1.4" gives 1 and 4, while "1" (no period),
// "1.4.2" (second half "4.2" is no number) and "256.0" are refused.
bool ParseFirmware(const std::string& text, std::uint8_t& major, std::uint8_t& minor) {
  const std::size_t dot = text.find('.');
  std::uint32_t a = 0;
  std::uint32_t b = 0;
  if (dot == std::string::npos || !ParseNumber(text.substr(0, dot), a) ||
      !ParseNumber(text.substr(dot + 1), b) || a > 255 || b > 255) {
    return false;
  }
  major = static_cast<std::uint8_t>(a);
  minor = static_cast<std::uint8_t>(b);
  return true;
}

bool ParseByte(const std::string& text, std::uint8_t& out) {
  std::uint32_t value = 0;
  // A 0x or 0X prefix selects base 16 only when digits follow; "0x" alone is read as decimal and
  // fails at the x.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = hex ? text.substr(2) : text;
  const char* end = digits.data() + digits.size();
  const auto [ptr, ec] = std::from_chars(digits.data(), end, value, hex ? 16 : 10);
  // "0x95" and "149" both give 149; "0x100" is refused as above 255.
  if (ec != std::errc() || ptr != end || digits.empty() || value > 255) {
    return false;
  }
  out = static_cast<std::uint8_t>(value);
  return true;
}

}  // namespace

std::optional<Fault> ParseFault(const std::string& text) {
  std::vector<std::string> parts;
  // Splits at every colon and keeps empty parts: "code:0x95:2:0xFF" gives four parts, and a
  // trailing colon gives an empty last part that then fails to parse.
  for (std::size_t start = 0;;) {
    const std::size_t colon = text.find(':', start);
    parts.push_back(text.substr(start, colon - start));
    if (colon == std::string::npos) {
      break;
    }
    start = colon + 1;
  }
  std::uint8_t command = 0;
  std::uint8_t reply = 0;
  std::uint8_t value = 0;
  // Every kind starts with a command and a reply index, so a bare kind name or a bad number fails
  // before the kind is looked at.
  if (parts.size() < 3 || !ParseByte(parts[1], command) || !ParseByte(parts[2], reply)) {
    return std::nullopt;
  }
  if (parts[0] == "no-reply" && parts.size() == 3) {
    return Fault::NoReply(command, reply);
  }
  if ((parts[0] == "stall-in" || parts[0] == "stall-out") && parts.size() == 3) {
    return Fault::Stall(command, reply, parts[0] == "stall-in");
  }
  // The remaining kinds take a fourth value, a byte, which limits a short length and a delay to
  // 255 units.
  if (parts.size() != 4 || !ParseByte(parts[3], value)) {
    return std::nullopt;
  }
  if (parts[0] == "short") {
    return Fault::ShortReply(command, reply, value);
  }
  if (parts[0] == "code") {
    return Fault::ReplyCode(command, reply, value);
  }
  if (parts[0] == "late") {
    // The value counts tenths of a second: late:0x70:0:5 delays the first reply of 0x70 by 500 ms,
    // and the longest delay is 25500 ms.
    return Fault::Late(command, reply, std::size_t{value} * 100);
  }
  return std::nullopt;
}

std::string EmulatorUsage() {
  // TRANSLATORS: the start of a usage line; "usage:" is translated alike everywhere.
  return std::string(Tr("usage:")) + " zq61-emu --card DIR [options]\n" +
         Tr("Stands in for a ZQ61 console in PC-Link mode, serving the card kept in DIR.\n") +
         "\n" +
         Tr("  --card DIR               host folder holding the card (created and formatted\n"
            "                           with GAME, MP3, ZQSYS, ZQMM and ZQETC when missing or "
            "empty)\n"
            "  --size MIB               card size: 4, 8, 16, 32, 64 or 128 (default 16)\n"
            "  --firmware MAJOR.MINOR   firmware version reported to the host (default 2.0;\n"
            "                           before 1.5 the host sends 32768-byte blocks)\n"
            "  --unformatted            the card answers \"not formatted\" until the host formats "
            "it\n"
            "                           (formatting erases DIR's contents)\n"
            "  --speed KIB_PER_S        limit the file data rate, as a real link would (default: "
            "none)\n") +
         std::string(Tr(SystemOptionsUsage())) +
         Tr("  --verbose                print every session and command on standard error\n"
            "  --lang=ko|en             the language of messages and help (default: the\n"
            "                           system's)\n"
            "  --version                show the program's version\n"
            "  --help                   show this text\n") +
         "\n" + Tr("The endpoints are removed when the emulator ends (Ctrl-C included).\n");
}

std::optional<EmulatorOptions> ParseEmulatorOptions(const std::vector<std::string>& args,
                                                    std::string& error) {
  EmulatorOptions options;
  // The platform's device directory is set before the options run, so --device-dir replaces it
  // wherever it appears.
  options.console.deviceDir = DefaultDeviceDirectory();
  bool haveCard = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next word as the option's value and skips it, so a value such as "--help" is never
    // read as an option; an option given as the last word fails with "needs a value".
    const auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = Fill(Tr("%s needs a value"), {arg});
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--card") {
      if (!value(text)) {
        return std::nullopt;
      }
      options.console.card = PathFromUtf8(text);
      // An empty --card value counts as missing, so the required-card check at the end still
      // fails.
      haveCard = !text.empty();
    } else if (arg == "--size") {
      std::uint32_t mib = 0;
      if (!value(text)) {
        return std::nullopt;
      }
      // PacketResponder later multiplies the MiB by 1024 * 1024, so 128 gives 134217728 bytes,
      // which still fits the card's 32-bit total.
      if (!ParseNumber(text, mib) ||
          (mib != 4 && mib != 8 && mib != 16 && mib != 32 && mib != 64 && mib != 128)) {
        error = Tr("--size must be 4, 8, 16, 32, 64 or 128");
        return std::nullopt;
      }
      options.console.sizeMiB = mib;
    } else if (arg == "--firmware") {
      if (!value(text)) {
        return std::nullopt;
      }
      if (!ParseFirmware(text, options.console.firmwareMajor, options.console.firmwareMinor)) {
        error = Tr("--firmware must be MAJOR.MINOR, e.g. 1.4");
        return std::nullopt;
      }
    } else if (arg == "--unformatted") {
      options.console.unformatted = true;
    } else if (arg == "--speed") {
      if (!value(text)) {
        return std::nullopt;
      }
      // Zero is refused because LinePace takes 0 as no limit.
      if (!ParseNumber(text, options.console.speedKiBPerSecond) ||
          options.console.speedKiBPerSecond == 0) {
        error = Tr("--speed must be a positive number of KiB per second");
        return std::nullopt;
      }
    } else if (arg == "--device-dir") {
      if (!value(text)) {
        return std::nullopt;
      }
      options.console.deviceDir = PathFromUtf8(text);
    } else if (arg == "--usb-gadget") {
      // Where the system cannot act as a USB gadget, the option is reported as unknown, as any
      // other unknown word would be.
      if (!CanBeUsbGadget()) {
        error = Fill(Tr("unknown option: %s"), {arg});
        return std::nullopt;
      }
      if (!value(text)) {
        return std::nullopt;
      }
      options.usbGadget = PathFromUtf8(text);
    } else if (arg == "--fault") {
      if (!value(text)) {
        return std::nullopt;
      }
      const auto fault = ParseFault(text);
      if (!fault) {
        error =
            Tr("--fault must be no-reply:CMD:REPLY, short:CMD:REPLY:LENGTH, code:CMD:REPLY:CODE, "
               "late:CMD:REPLY:TENTHS, stall-in:CMD:REPLY or stall-out:CMD:REPLY");
        return std::nullopt;
      }
      // Faults are kept in command-line order, the order in which PacketResponder matches them.
      options.console.faults.push_back(*fault);
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else {
      error = Fill(Tr("unknown option: %s"), {arg});
      return std::nullopt;
    }
  }
  // --help or --version excuse the missing card, but every word is still checked, so an unknown
  // option next to --help still fails.
  if (!options.help && !options.version && !haveCard) {
    error = Tr("--card DIR is required");
    return std::nullopt;
  }
  return options;
}

}  // namespace zq::emu
