#pragma once
// Finds an item of a category by name without walking the category, so that
// opening a workspace of many thousand items stays linear. The index checks
// itself against the category's size and rebuilds when items were taken out
// or put in behind its back; a name changes only through the project's
// RenameItem, which tells the index.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "project/items.h"

namespace korvan {

class CategoryNameIndex {
 public:
  // The first item of the category with exactly this name, or null.
  CItem* Find(const CItemVec& category, std::string_view name);
  // Records an item just appended to the category.
  void Appended(const CItemVec& category, CItem* item);
  // An item's name changed: the next look-up rebuilds the index.
  void Invalidate() { size_ = static_cast<std::size_t>(-1); }

 private:
  // An open-addressing table of items by the hash of their name: one probe
  // touches one slot, which matters once the table no longer fits a cache.
  struct Slot {
    std::uint64_t hash = 0;
    CItem* item = nullptr;
  };
  static std::uint64_t HashOf(std::string_view name);
  void Rebuild(const CItemVec& category);
  void Insert(CItem* item);
  CItem* Lookup(std::string_view name) const;

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
  std::size_t size_ = static_cast<std::size_t>(-1);  // category size the index matches
};

}  // namespace korvan
