/*
 * Works on vectors of borrowed item pointers: sorts them by name without regard to case, finds the
 * last flagged position, collects names, and reads a position with a bounds check.
 */
#include "project/item_lists.h"

#include <algorithm>

#include "text/text.h"

namespace korvan {

void SortAsListed(std::vector<CItem*>& items) {
  // stable_sort keeps names that differ only in case in their input order.
  std::stable_sort(items.begin(), items.end(), [](const CItem* a, const CItem* b) {
    return LessNoCase(a->name, b->name);
  });
}

int LastFlaggedIndex(const std::vector<CItem*>& items, std::int32_t CItem::*flag) {
  int found = -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The whole list is scanned, so the last set flag wins.
    if (items[i]->*flag != 0) found = static_cast<int>(i);
  }
  return found;
}

std::vector<std::string> NamesOf(const std::vector<CItem*>& items) {
  std::vector<std::string> names;
  names.reserve(items.size());
  for (const CItem* item : items) names.push_back(item->name);
  return names;
}

CItem* ItemAt(const std::vector<CItem*>& items, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return nullptr;
  return items[static_cast<std::size_t>(index)];
}

}  // namespace korvan
