#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/search_transport.h"

namespace zq {

class PipePairs;

// The device directory stand-in for the console driver's device interfaces:
// every sub-folder of the directory, in name order, is one interface holding
// the socket endpoints PIPE00 (console to host) and PIPE02 (host to console).
// An interface "opens" when a connection to its PIPE00 succeeds; that probe
// connection is closed at once, so a folder left by a killed console is
// skipped. On Windows an interface folder names the prefix of named pipes
// instead (`kInterfacePipeFile`), since those cannot be listed.
class DirectorySearch final : public DeviceSearch {
 public:
  explicit DirectorySearch(std::filesystem::path directory) : directory_(std::move(directory)) {}

  const std::filesystem::path& Directory() const { return directory_; }
  std::unique_ptr<FoundDevice> FindDevice(const DiagnosticLines& lines) override;

 private:
  std::filesystem::path directory_;
  std::shared_ptr<PipePairs> pairs_;  // Windows: the write pipe joins its read pipe
};

// A transport that looks for the console in one device directory only.
class DirectoryTransport final : public SearchTransport {
 public:
  using DiagnosticSink = DiagnosticLines::Sink;

  // Diagnostic lines go to standard output unless another sink is given.
  explicit DirectoryTransport(std::filesystem::path directory, DiagnosticSink sink = {});

  const std::filesystem::path& Directory() const { return directory_; }

 private:
  std::filesystem::path directory_;
};

}  // namespace zq
