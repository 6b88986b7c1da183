#include "mount/listing_cache.h"

namespace zq::mount {

const EntryList* ListingCache::Find(const std::string& folderKey) {
  const auto found = kept_.find(folderKey);
  if (found == kept_.end()) {
    return nullptr;
  }
  if (clock_() - found->second.taken >= kLife) {
    kept_.erase(found);
    return nullptr;
  }
  return &found->second.entries;
}

const EntryList& ListingCache::Keep(const std::string& folderKey, EntryList entries) {
  Kept& kept = kept_[folderKey];
  kept.entries = std::move(entries);
  kept.taken = clock_();
  return kept.entries;
}

}  // namespace zq::mount
