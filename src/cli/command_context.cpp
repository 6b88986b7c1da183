/*
 * Owns the console connection for one command. Device opens the link and connects on its first
 * call only, and the destructor disconnects only when that connection succeeded. TransferExit and
 * UsageError turn outcomes into exit statuses, with their messages on standard error.
 */
#include "cli/command_context.h"

#include <cstring>
#include <ostream>

#include "cli/command_table.h"
#include "cli/connect_failure_hints.h"
#include "cli/exit_status.h"
#include "platform/transport_choice.h"
#include "platform/user_folders.h"
#include "texts/translate.h"

namespace zq::cli {

CommandContext::CommandContext(TerminalUserInterface& ui, std::ostream& out, std::ostream& err,
                               bool verbose)
    : ui_(ui), out_(out), err_(err), verbose_(verbose) {}

CommandContext::~CommandContext() {
  if (device_ && connected_) {
    device_->DisconnectDevice();
  }
}

DeviceOperations* CommandContext::Device() {
  // A connection is tried once per context: device_ is set even when connecting fails, so later
  // calls return nullptr without trying again.
  if (!device_) {
    // The link's diagnostic lines would mix with the command's own output,
    // which scripts parse; they are printed only when asked for.
    ConsoleTransport transport =
        MakeConsoleTransport([this](const std::string& line) { out_ << line << std::flush; });
    transport.transport->SetDiagnostics(verbose_);
    link_ = std::make_unique<LinkSession>(transport.transport);
    // The device is built on *link_; link_ is declared before device_, so the device is destroyed
    // first.
    device_ = std::make_unique<DeviceOperations>(*link_, ui_);
    link_->Reset();
    connected_ = device_->ConnectDevice();
    if (!connected_) {
      ExplainConnectFailure(transport, err_);
    }
  }
  return connected_ ? device_.get() : nullptr;
}

int CommandContext::TransferExit(bool succeeded) {
  // The file line is added only for a failed copy with a recorded PC failure; an error of 0 means
  // no system reason was kept, so only the path is shown.
  if (!succeeded && device_ && device_->LastPcFailure()) {
    const DeviceOperations::PcFailure& failure = *device_->LastPcFailure();
    err_ << (failure.error != 0
                 ? Fill(Tr("file name : %1 (%2)"), {failure.path, std::strerror(failure.error)})
                 : Fill(Tr("file name : %s"), {failure.path}))
         << '\n'
         << std::flush;
  }
  return ExitFor(succeeded);
}

std::filesystem::path CommandContext::ProgramFolder() const {
  return ExecutableFolder();
}

int CommandContext::UsageError(const Command& command, const std::string& problem) {
  err_ << "zq61-cli " << command.name << ": " << problem << "\n\n" << CommandUsage(command);
  err_.flush();
  return kExitUsage;
}

}  // namespace zq::cli
