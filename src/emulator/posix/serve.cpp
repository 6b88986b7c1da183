#include "emulator/serve.h"

#include <csignal>
#include <iostream>

#include "emulator/console.h"
#include "emulator/posix/gadget_console.h"

namespace zq::emu {
namespace {

Console* gConsole = nullptr;
GadgetConsole* gGadget = nullptr;

extern "C" void OnSignal(int) {
  if (gConsole != nullptr) {
    gConsole->Stop();
  }
  if (gGadget != nullptr) {
    gGadget->Stop();
  }
}

// Opens the console, serves until a signal, closes it. `where` says where
// the host finds it.
template <typename ConsoleType, typename Where>
int Serve(ConsoleType& console, ConsoleType*& global, const ConsoleConfig& config, Where where,
          const char* stopped) {
  // The handlers are in place before the endpoints exist: an interrupt at any
  // moment after that makes Run() return and the endpoints go away.
  global = &console;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  std::string error;
  if (!console.Open(error)) {
    global = nullptr;
    std::cerr << "zq61-emu: " << error << "\n";
    return 1;
  }
  std::cout << "zq61-emu: console " << where() << ", " << CardText(config) << "; Ctrl-C to stop"
            << std::endl;
  console.Run();
  global = nullptr;
  console.Close();
  std::cout << "zq61-emu: stopped, " << stopped << std::endl;
  return 0;
}

}  // namespace

int ServeConsole(const EmulatorOptions& options) {
  if (!options.usbGadget.empty()) {
    GadgetConsole gadget(options.console, options.usbGadget);
    return Serve(
        gadget, gGadget, options.console,
        [&] { return "as a USB gadget on " + options.usbGadget.string(); },
        "gadget endpoints closed");
  }
  Console console(options.console);
  return Serve(
      console, gConsole, options.console, [&] { return "at " + console.InterfaceDir().string(); },
      "endpoints removed");
}

}  // namespace zq::emu
