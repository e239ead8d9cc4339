/*
 * Maps names to the items of one category through an open-addressing table of FNV-1a hashes,
 * probed linearly and sized as a power of two. Find and Appended first compare the recorded
 * category size with the real one and rebuild the whole table when they differ, so Invalidate's
 * impossible size forces a rebuild on the next call. Insert doubles the table before it becomes
 * more than half full.
 */
#include "project/category_name_index.h"

namespace korvan {

std::uint64_t CategoryNameIndex::HashOf(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

void CategoryNameIndex::Rebuild(const CItemVec& category) {
  std::size_t capacity = 16;
  while (capacity < category.children.size() * 2) capacity *= 2;
  slots_.assign(capacity, Slot{});
  count_ = 0;
  for (const auto& child : category.children) {
    if (Lookup(child->name) == nullptr) Insert(child.get());  // the first of a name wins
  }
  size_ = category.children.size();
}

void CategoryNameIndex::Insert(CItem* item) {
  // Keeping at most half the slots filled leaves an empty slot at all times, which the probe loops
  // here and in Lookup need to stop.
  if ((count_ + 1) * 2 > slots_.size()) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    count_ = 0;
    for (const Slot& slot : old) {
      if (slot.item != nullptr) Insert(slot.item);
    }
  }
  const std::uint64_t hash = HashOf(item->name);
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = hash & mask;
  while (slots_[at].item != nullptr) at = (at + 1) & mask;
  slots_[at] = Slot{hash, item};
  ++count_;
}

CItem* CategoryNameIndex::Lookup(std::string_view name) const {
  if (slots_.empty()) return nullptr;
  const std::uint64_t hash = HashOf(name);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask; slots_[at].item != nullptr; at = (at + 1) & mask) {
    // The stored hash is compared before the names, so colliding slots rarely cost a string
    // comparison.
    if (slots_[at].hash == hash && slots_[at].item->name == name) return slots_[at].item;
  }
  return nullptr;
}

CItem* CategoryNameIndex::Find(const CItemVec& category, std::string_view name) {
  if (size_ != category.children.size()) Rebuild(category);
  return Lookup(name);
}

void CategoryNameIndex::Appended(const CItemVec& category, CItem* item) {
  // Only growth by exactly this one item since the last sync is applied incrementally; any other
  // size means a change went unseen.
  if (size_ + 1 != category.children.size()) {
    Rebuild(category);
    return;
  }
  Insert(item);
  ++size_;
}

}  // namespace korvan
