#include "platform/directory_transport.h"

#include <algorithm>
#include <fstream>
#include <string_view>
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
  // a file or another machine, nor climb out of the pipes' namespace with
  // "..", which the system folds away before it opens the path.
  const std::string_view pipes = "\\\\.\\pipe\\";
  if (line.rfind(pipes, 0) != 0 || line.size() >= 240 || line.find('/') != std::string::npos) {
    return {};
  }
  for (std::size_t start = pipes.size(); start <= line.size();) {
    const std::size_t end = std::min(line.find('\\', start), line.size());
    const std::string_view part = std::string_view(line).substr(start, end - start);
    if (part == "." || part == "..") {
      return {};
    }
    start = end + 1;
  }
  return line;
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
