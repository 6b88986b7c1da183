/*
 * Walks the words after "mount" once, left to right: flags set fields of MountOptions, -o and
 * --cache-size take the next word, and the first bare word is the mount point. Any fault stops the
 * walk, sets `error` and returns nullopt.
 */
#include "mount/mount_options.h"
#include "texts/translate.h"

#include <charconv>

namespace zq::mount {

std::optional<MountOptions> ParseMountOptions(const std::vector<std::string>& words,
                                              std::string& error) {
  MountOptions options;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // Checked before the ++i below, so a trailing "-o" reports a missing value instead of reading
    // past the end.
    const bool hasValue = i + 1 < words.size();
    if (word == "-f" || word == "--foreground") {
      options.foreground = true;
    } else if (word == "--background") {
      options.foreground = false;
    } else if (word == "--debug") {
      options.debug = true;
    } else if (word == "-o" || word == "--cache-size") {
      if (!hasValue) {
        error = Fill(Tr("%s needs a value"), {word});
        return std::nullopt;
      }
      const std::string& value = words[++i];
      if (word == "-o") {
        options.fuseOptions.push_back(value);
        continue;
      }
      std::uint64_t mib = 0;
      const auto [end, fault] = std::from_chars(value.data(), value.data() + value.size(), mib);
      // The whole word must be digits, from 1 to 1<<20 MiB; the shift by 20 makes bytes, so "512"
      // gives 536870912.
      if (fault != std::errc() || end != value.data() + value.size() || mib == 0 ||
          mib > (std::uint64_t{1} << 20)) {
        error = Tr("--cache-size takes a number of MiB, 1 or more");
        return std::nullopt;
      }
      options.cacheBytes = mib << 20;
    } else if (word.starts_with("-") && word != "-") {
      error = Fill(Tr("unknown option %s"), {word});
      return std::nullopt;
    } else if (options.mountPoint.empty()) {
      options.mountPoint = word;
    } else {
      error = Tr("one mount point expected");
      return std::nullopt;
    }
  }
  if (options.mountPoint.empty()) {
    error = Tr("a mount point expected");
    return std::nullopt;
  }
  return options;
}

}  // namespace zq::mount
