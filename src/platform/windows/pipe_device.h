#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/device_search.h"
#include "platform/windows/pipe_endpoint.h"

namespace zq {

// The pipes a search opened last, so that the write pipe joins the read
// pipe of the same device (the read pipe settles what the write pipe wrote
// behind). Each read pipe starts a new pair.
class PipePairs {
 public:
  std::shared_ptr<PipePair> ForReadPipe(const std::string& device);
  std::shared_ptr<PipePair> ForWritePipe(const std::string& device);

 private:
  std::string device_;
  std::weak_ptr<PipePair> pair_;
};

// A device found by a Windows search: its pipes are "<device path>\PIPE00"
// and "\PIPE02", opened with CreateFileA for reading and writing, shared,
// overlapped. A named pipe is read in message mode, one packet a message.
class PipeDevice final : public FoundDevice {
 public:
  PipeDevice(std::string path, std::shared_ptr<PipePairs> pairs)
      : path_(std::move(path)), pairs_(std::move(pairs)) {}

  std::string Name() const override { return path_; }
  std::string PipePath(std::string_view pipeName) const override {
    return path_ + "\\" + std::string(pipeName);
  }
  // `error` is GetLastError's value.
  std::unique_ptr<Endpoint> OpenPipe(std::string_view pipeName, int& error) override;

 private:
  std::string path_;
  std::shared_ptr<PipePairs> pairs_;
};

// Opens `path` as the search's probe does (CreateFileA for reading and
// writing, shared, no flags) and closes it at once; whether it opened. A
// named pipe whose instances are all taken for the moment is waited for up
// to `busyWait` milliseconds.
bool ProbeOpen(const std::string& path, unsigned busyWait);

}  // namespace zq
