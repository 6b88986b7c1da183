#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/utf8_path.h"
#include "support/temp_dir.h"

namespace zq::test {

// A fresh folder under the system's temporary folder, removed with all it
// holds when the test ends.
class ScratchFolder {
 public:
  ScratchFolder() : path_(MakeTempFolder("zq-mp3")) {}
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string operator/(const std::string& name) const {
    return PcPathText(path_ / PathFromUtf8(name));
  }
  // The folder as the basket holds it: with a trailing separator.
  std::string Folder() const { return PcPathText(path_) + "/"; }

 private:
  std::filesystem::path path_;
};

}  // namespace zq::test
