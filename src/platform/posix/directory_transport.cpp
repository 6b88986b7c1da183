/*
 * Finds a device as a folder of Unix seqpacket sockets under a base directory, and opens its pipes
 * as socket endpoints. DirectorySearch walks the candidate folders and probes each one by
 * connecting to its console-to-host pipe. The first folder that answers is returned as an
 * InterfaceFolder. Later OpenPipe calls on that object connect to the named socket in the same
 * folder. DirectoryTransport is a SearchTransport holding just this one search.
 */
#include "platform/directory_transport.h"

#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/device_directory.h"
#include "platform/interface_folders.h"
#include "platform/posix/socket_endpoint.h"

namespace zq {
namespace {

class InterfaceFolder final : public FoundDevice {
 public:
  explicit InterfaceFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

  std::string Name() const override { return folder_.string(); }

  std::unique_ptr<Endpoint> OpenPipe(std::string_view pipeName, int& error) override {
    const int fd = ConnectSeqpacket(folder_ / std::string(pipeName));
    if (fd < 0) {
      // ConnectSeqpacket returns -errno on failure, so negating it gives the caller a positive
      // errno value.
      error = -fd;
      return nullptr;
    }
    return std::make_unique<SocketEndpoint>(fd);
  }

 private:
  std::filesystem::path folder_;
};

}  // namespace

std::unique_ptr<FoundDevice> DirectorySearch::FindDevice(const DiagnosticLines& lines) {
  const std::vector<std::filesystem::path> interfaces = InterfaceFolders(directory_);
  for (const auto& candidate : interfaces) {
    lines.Print("Attempting to open " + candidate.string() + "\n");
    // The probe socket is closed at once: it only proves something is listening, and each pipe is
    // connected afresh by OpenPipe.
    const int fd = ConnectSeqpacket(candidate / kConsoleToHostPipe);
    if (fd >= 0) {
      ::close(fd);
      return std::make_unique<InterfaceFolder>(candidate);
    }
    lines.Print("FAILED to open " + candidate.string() + "\n");
  }
  return nullptr;
}

// The base is built before directory_, so the search still receives an intact copy of directory
// before the member takes it by move.
DirectoryTransport::DirectoryTransport(std::filesystem::path directory, DiagnosticSink sink)
    : SearchTransport({std::make_shared<DirectorySearch>(directory)}, std::move(sink)),
      directory_(std::move(directory)) {}

}  // namespace zq
