#include "support/temp_dir.h"

#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace zq::test {

std::filesystem::path MakeTempFolder(std::string_view prefix) {
  // A folder of a random name that did not exist before: create_directory
  // says whether this call made it, so two tests never share one.
  static thread_local std::mt19937_64 random{std::random_device{}()};
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  for (int attempt = 0; !error && attempt < 100; ++attempt) {
    const std::filesystem::path candidate =
        base / (std::string(prefix) + "-" + std::to_string(random() % 1000000000));
    if (std::filesystem::create_directory(candidate, error)) {
      return candidate;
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
