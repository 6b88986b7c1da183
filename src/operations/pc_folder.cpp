/*
 * Lists PC folders and estimates how many card bytes copying a PC item would need. ListPcFolder
 * returns a folder's entries, sorted in byte-wise name order, each with a folder flag.
 * EstimateCardBytes recurses through those listings, summing file sizes plus kFolderCost for each
 * folder. It gives nullopt as soon as any part cannot be read.
 */
#include "operations/pc_folder.h"

#include <algorithm>
#include <system_error>

#include "platform/utf8_path.h"

namespace zq {

namespace fs = std::filesystem;

namespace {

// Far deeper than a card's paths allow; only a loop of links gets here.
constexpr int kMaxDepth = 64;

std::optional<std::uint64_t> Estimate(const fs::path& path, int depth) {
  std::error_code error;
  fs::file_status status = fs::status(path, error);
  if (error) {
    return std::nullopt;
  }
  if (fs::is_regular_file(status)) {
    std::uintmax_t size = fs::file_size(path, error);
    return error ? std::nullopt : std::optional<std::uint64_t>(size);
  }
  // Other file kinds make the whole estimate fail, as does a depth past kMaxDepth.
  if (!fs::is_directory(status) || depth > kMaxDepth) {
    return std::nullopt;
  }
  auto entries = ListPcFolder(path);
  if (!entries) {
    return std::nullopt;
  }
  std::uint64_t total = kFolderCost;
  for (const PcEntry& entry : *entries) {
    auto part = Estimate(path / PathFromUtf8(entry.name), depth + 1);
    if (!part) {
      return std::nullopt;
    }
    total += *part;
  }
  return total;
}

}  // namespace

std::optional<std::vector<PcEntry>> ListPcFolder(const fs::path& folder) {
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) {
    return std::nullopt;
  }
  std::vector<PcEntry> entries;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) {
      return std::nullopt;
    }
    std::error_code typeError;
    bool isFolder = it->is_directory(typeError);
    // An entry whose type cannot be read is kept, and counted as a non-folder.
    entries.push_back({Utf8OfPath(it->path().filename()), isFolder && !typeError});
  }
  if (error) {
    return std::nullopt;
  }
  std::sort(entries.begin(), entries.end(),
            [](const PcEntry& a, const PcEntry& b) { return a.name < b.name; });
  return entries;
}

std::optional<std::uint64_t> EstimateCardBytes(const fs::path& path) {
  return Estimate(path, 0);
}

}  // namespace zq
