#include "emulator/serve.h"

#include <iostream>

#include "emulator/console.h"
#include "platform/utf8_path.h"
#include "platform/windows/windows_api.h"

namespace zq::emu {
namespace {

Console* gConsole = nullptr;
HANDLE gClosed = nullptr;  // set once the console has removed its endpoints

BOOL WINAPI OnControl(DWORD event) {
  if (gConsole == nullptr) {
    return FALSE;
  }
  gConsole->Stop();
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    // The process ends when this returns: let the announcement go first.
    ::WaitForSingleObject(gClosed, 3000);
  }
  return TRUE;
}

}  // namespace

int ServeConsole(const EmulatorOptions& options) {
  Console console(options.console);
  // The handler is in place before the endpoints exist: Ctrl-C at any
  // moment after that makes Run() return and the announcement go away.
  gClosed = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  gConsole = &console;
  ::SetConsoleCtrlHandler(OnControl, TRUE);
  std::string error;
  if (!console.Open(error)) {
    gConsole = nullptr;
    std::cerr << "zq61-emu: " << error << "\n";
    return 1;
  }
  std::cout << "zq61-emu: console at " << console.DevicePath() << " (announced in "
            << Utf8OfPath(console.InterfaceDir()) << "), " << CardText(options.console)
            << "; Ctrl-C to stop" << std::endl;
  console.Run();
  console.Close();
  std::cout << "zq61-emu: stopped, endpoints removed" << std::endl;
  gConsole = nullptr;
  ::SetEvent(gClosed);
  return 0;
}

}  // namespace zq::emu
