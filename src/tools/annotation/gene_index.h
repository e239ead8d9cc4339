#pragma once
// Stretches of one chromosome (genes, loci, or points such as a TSS) and
// the walks the annotation tools make from a region: the stretches that
// overlap it, then those on its left nearest first, then those on its
// right nearest first. Positions are 0-based, both ends inclusive.
//
// Distances are the difference of the nearest bases' coordinates: a gene
// ending at base 990 lies 10 bases from a region starting at 1000.

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace korvan::tools {

struct Stretch {
  std::int64_t lo = 0, hi = 0;
  std::uint32_t id = 0;  // the caller's number for it
};

class StretchIndex {
 public:
  void Add(const Stretch& stretch) { byLo_.push_back(stretch); }
  // Sorts; call once after the last Add.
  void Build();

  // Calls VISIT(stretch) for each stretch that shares a base with [lo, hi].
  template <typename Visit>
  void Overlapping(std::int64_t lo, std::int64_t hi, Visit visit) const;
  // Calls VISIT(stretch, distance) for the stretches wholly left of LO,
  // nearest first, while VISIT returns true.
  template <typename Visit>
  void Leftwards(std::int64_t lo, Visit visit) const;
  // The same for the stretches wholly right of HI.
  template <typename Visit>
  void Rightwards(std::int64_t hi, Visit visit) const;

  bool empty() const { return byLo_.empty(); }

 private:
  std::vector<Stretch> byLo_, byHi_;
  std::int64_t longest_ = 0;
};

// One index per chromosome.
using ChromosomeStretches = std::map<std::string, StretchIndex, std::less<>>;

template <typename Visit>
void StretchIndex::Overlapping(std::int64_t lo, std::int64_t hi, Visit visit) const {
  // Only stretches starting at most the longest length before LO can reach it.
  auto it = std::lower_bound(byLo_.begin(), byLo_.end(), lo - longest_,
                             [](const Stretch& s, std::int64_t at) { return s.lo < at; });
  for (; it != byLo_.end() && it->lo <= hi; ++it) {
    if (it->hi >= lo) visit(*it);
  }
}

template <typename Visit>
void StretchIndex::Leftwards(std::int64_t lo, Visit visit) const {
  auto it = std::lower_bound(byHi_.begin(), byHi_.end(), lo,
                             [](const Stretch& s, std::int64_t at) { return s.hi < at; });
  while (it != byHi_.begin()) {
    --it;
    if (!visit(*it, lo - it->hi)) return;
  }
}

template <typename Visit>
void StretchIndex::Rightwards(std::int64_t hi, Visit visit) const {
  auto it = std::upper_bound(byLo_.begin(), byLo_.end(), hi,
                             [](std::int64_t at, const Stretch& s) { return at < s.lo; });
  for (; it != byLo_.end(); ++it) {
    if (!visit(*it, it->lo - hi)) return;
  }
}

}  // namespace korvan::tools
