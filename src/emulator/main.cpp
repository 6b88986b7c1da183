// zq61-emu: the console emulator on the command line.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "emulator/emulator_options.h"
#include "emulator/serve.h"
#include "platform/program_version.h"
#include "texts/translate.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The language option is taken out of the arguments first, so the remaining words are parsed,
  // and their errors shown, in the chosen language.
  const zq::LanguageOption language = zq::TakeLanguageOption(args);
  zq::SetLanguage(zq::ChooseLanguage(language.language, std::nullopt));
  std::string error = language.error;
  if (!error.empty()) {
    std::cerr << "zq61-emu: " << error << "\n";
    return 2;
  }
  auto options = zq::emu::ParseEmulatorOptions(args, error);
  // A bad command line exits with 2 and prints the usage after the error; help and version exit
  // with 0 before anything is served.
  if (!options) {
    std::cerr << "zq61-emu: " << error << "\n\n" << zq::emu::EmulatorUsage();
    return 2;
  }
  if (options->help) {
    std::cout << zq::emu::EmulatorUsage();
    return 0;
  }
  if (options->version) {
    std::cout << "zq61-emu " << zq::kProgramVersion << "\n";
    return 0;
  }
  if (options->verbose) {
    // Only --verbose installs a log; without it PacketResponder skips its log lines.
    options->console.log = [](const std::string& line) {
      std::fprintf(stderr, "zq61-emu: %s\n", line.c_str());
    };
  }
  return zq::emu::ServeConsole(*options);
}
