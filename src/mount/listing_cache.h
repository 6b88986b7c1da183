#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "link/remote_entry.h"

namespace zq::mount {

// Console listings kept for a short while, so that a folder of thousands of
// files costs one listing per look instead of one per entry. A change made
// through the mount is written into the kept listing of its folder (a file
// sent, a folder made, an entry removed), so a copy of many files into one
// folder does not list that folder again for every file; a change whose
// outcome is not known drops them all.
class ListingCache {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::seconds kLife{3};

  explicit ListingCache(Clock clock = std::chrono::steady_clock::now) : clock_(std::move(clock)) {}

  // The listing kept for the folder's key, or nullptr when none is or it
  // has outlived kLife.
  const EntryList* Find(const std::string& folderKey);
  const EntryList& Keep(const std::string& folderKey, EntryList entries);
  void DropAll() { kept_.clear(); }
  // Within a kept listing of the folder: adds the entry, or replaces the
  // one of the same name (ignoring case); removes the entry of a name.
  void Put(const std::string& folderKey, const RemoteEntry& entry);
  void Erase(const std::string& folderKey, const std::string& cardName);

 private:
  struct Kept {
    EntryList entries;
    std::chrono::steady_clock::time_point taken;
  };
  Clock clock_;
  std::map<std::string, Kept> kept_;
};

}  // namespace zq::mount
