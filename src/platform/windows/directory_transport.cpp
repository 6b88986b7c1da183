#include "platform/directory_transport.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/device_directory.h"
#include "platform/interface_folders.h"
#include "platform/utf8_path.h"
#include "platform/windows/pipe_device.h"

namespace zq {
namespace {

// A named pipe's instances may all be taken for a moment (an emulator
// creating the next one): the probe waits this long for one.
constexpr unsigned kProbeBusyWait = 2000;

// The pipes' prefix an interface folder announces; empty when it names none.
std::string AnnouncedPrefix(const std::filesystem::path& folder) {
  std::ifstream file(folder / kInterfacePipeFile, std::ios::binary);
  std::string line;
  std::getline(file, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
    line.pop_back();
  }
  // Only a named pipe of this machine: a folder must not send the host to
  // a file or another machine.
  return line.rfind("\\\\.\\pipe\\", 0) == 0 && line.size() < 240 ? line : std::string();
}

}  // namespace

// Named pipes cannot be listed: each interface folder of the device
// directory names its pipes' prefix in a file, and the interface opens when
// a probe of "<prefix>\PIPE00" does (closed at once). A folder left by a
// console that was killed names pipes that no longer exist.
std::unique_ptr<FoundDevice> DirectorySearch::FindDevice(const DiagnosticLines& lines) {
  const std::vector<std::filesystem::path> interfaces = InterfaceFolders(directory_);
  if (!pairs_) {
    pairs_ = std::make_shared<PipePairs>();
  }
  for (const auto& folder : interfaces) {
    const std::string prefix = AnnouncedPrefix(folder);
    const std::string name = prefix.empty() ? Utf8OfPath(folder) : prefix;
    lines.Print("Attempting to open " + name + "\n");
    if (!prefix.empty() && ProbeOpen(prefix + "\\" + kConsoleToHostPipe, kProbeBusyWait)) {
      return std::make_unique<PipeDevice>(prefix, pairs_);
    }
    lines.Print("FAILED to open " + name + "\n");
  }
  return nullptr;
}

DirectoryTransport::DirectoryTransport(std::filesystem::path directory, DiagnosticSink sink)
    : SearchTransport({std::make_shared<DirectorySearch>(directory)}, std::move(sink)),
      directory_(std::move(directory)) {}

}  // namespace zq
