#include "support/temp_dir.h"

#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace zq::test {

std::filesystem::path MakeTempFolder(std::string_view prefix) {
  // A new folder of a random name, made by this call alone (create_directory
  // says whether it made it) and open to its owner only.
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = std::string(prefix) + "-";
    for (int i = 0; i < 6; ++i) {
      name += kLetters[random() % (sizeof kLetters - 1)];
    }
    std::error_code error;
    if (std::filesystem::create_directory(base / name, error)) {
      std::filesystem::permissions(base / name, std::filesystem::perms::owner_all, error);
      return base / name;
    }
    if (error && error != std::errc::file_exists) {
      break;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::TempDir(std::string_view prefix) : path_(MakeTempFolder(prefix)) {}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace zq::test
