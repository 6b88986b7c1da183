// Names that would become one card file: refused before anything is written.
#include "operations/case_collisions.h"

#include <algorithm>
#include <filesystem>

#include "operations/copy_texts.h"
#include "operations/device_operations.h"
#include "operations/name_rules.h"
#include "operations/operation_texts.h"
#include "operations/path_rules.h"
#include "operations/pc_folder.h"
#include "platform/card_text.h"
#include "platform/utf8_path.h"
#include "texts/translate.h"

namespace zq {

std::optional<std::pair<std::size_t, std::size_t>> FirstCaseCollision(
    const std::vector<std::string>& cardNames) {
  // Sorted without case, names the card takes for one sit side by side.
  std::vector<std::size_t> order(cardNames.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    order[i] = i;
  }
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return CardNameLessIgnoringCase(cardNames[a], cardNames[b]);
  });
  std::optional<std::pair<std::size_t, std::size_t>> first;
  for (std::size_t i = 1; i < order.size(); ++i) {
    if (SameCardNameIgnoringCase(cardNames[order[i - 1]], cardNames[order[i]])) {
      const std::pair<std::size_t, std::size_t> pair{std::min(order[i - 1], order[i]),
                                                     std::max(order[i - 1], order[i])};
      if (!first || pair < *first) {
        first = pair;
      }
    }
  }
  return first;
}

namespace {

// One PC item bound for a card folder: its path (without a trailing
// separator) and whether it is a folder.
struct BoundItem {
  std::string path;
  bool folder = false;
};

// The first pair of `items` that would become one card name, as the
// "%s\n%s : %s" message; empty when there is none. The names passed the 8.3
// checks already, so each has its card form.
std::string CollisionMessage(const std::vector<BoundItem>& items) {
  std::vector<std::string> cardNames;
  for (const BoundItem& item : items) {
    cardNames.push_back(StorableCardName(LastComponent(item.path, kPcSeparator)).value_or(""));
  }
  const auto pair = FirstCaseCollision(cardNames);
  if (!pair) {
    return {};
  }
  const BoundItem& first = items[pair->first];
  return NamedError(text::kSameNameIgnoringCase,
                    first.folder ? text::kFolderNameLabel : text::kFileNameLabel,
                    Fill(Tr("%s and %s"), {first.path, items[pair->second].path}));
}

// The content of a PC folder, checked folder by folder down the tree.
std::string FolderCollisionMessage(const std::string& folder) {
  const auto entries = ListPcFolder(PathFromUtf8(folder));
  if (!entries) {
    return {};  // an unreadable folder was reported by the space estimate
  }
  std::vector<BoundItem> items;
  for (const PcEntry& entry : *entries) {
    items.push_back({PcChild(folder, entry.name), entry.isFolder});
  }
  std::string message = CollisionMessage(items);
  for (const BoundItem& item : items) {
    if (message.empty() && item.folder) {
      message = FolderCollisionMessage(item.path);
    }
  }
  return message;
}

}  // namespace

bool DeviceOperations::CheckCaseCollisions(const std::vector<std::string>& copyList) {
  std::vector<BoundItem> items;
  for (const std::string& item : copyList) {
    items.push_back({WithoutSeparator(item, kPcSeparator), EndsWith(item, kPcSeparator)});
  }
  std::string message = CollisionMessage(items);
  for (const BoundItem& item : items) {
    if (message.empty() && item.folder) {
      message = FolderCollisionMessage(item.path);
    }
  }
  if (!message.empty()) {
    ui_.ShowMessage(message);
    return false;
  }
  return true;
}

}  // namespace zq
