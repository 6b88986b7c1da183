/*
 * Keeps console folder listings in a map by folder key, each stamped with the clock's time when
 * Keep stores it. Find hands a listing out only while it is younger than kLife and erases it
 * otherwise. Put and Erase edit a kept listing in place.
 */
#include "mount/listing_cache.h"

#include <algorithm>

#include "platform/card_text.h"

namespace zq::mount {

void ListingCache::Put(const std::string& folderKey, const RemoteEntry& entry) {
  const auto found = kept_.find(folderKey);
  // A folder with no kept listing is left alone, so that a listing of only this entry is never
  // taken for the whole folder; neither Put nor Erase renews the stamp.
  if (found == kept_.end()) {
    return;
  }
  EntryList& entries = found->second.entries;
  const auto same = std::find_if(entries.begin(), entries.end(), [&](const RemoteEntry& e) {
    return SameCardNameIgnoringCase(e.name, entry.name);
  });
  if (same != entries.end()) {
    *same = entry;
  } else {
    entries.push_back(entry);
  }
}

void ListingCache::Erase(const std::string& folderKey, const std::string& cardName) {
  const auto found = kept_.find(folderKey);
  if (found != kept_.end()) {
    std::erase_if(found->second.entries,
                  [&](const RemoteEntry& e) { return SameCardNameIgnoringCase(e.name, cardName); });
  }
}

const EntryList* ListingCache::Find(const std::string& folderKey) {
  const auto found = kept_.find(folderKey);
  if (found == kept_.end()) {
    return nullptr;
  }
  // A listing kept at t is served before t + 3 s; at exactly 3 s it is erased and nullptr
  // returned.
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
