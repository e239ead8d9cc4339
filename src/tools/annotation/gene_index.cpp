#include "annotation/gene_index.h"

#include <algorithm>

namespace korvan::tools {

void StretchIndex::Build() {
  // Equal positions keep the caller's order, so ties are met in id order.
  std::stable_sort(byLo_.begin(), byLo_.end(), [](const Stretch& a, const Stretch& b) { return a.lo < b.lo; });
  byHi_ = byLo_;
  std::stable_sort(byHi_.begin(), byHi_.end(), [](const Stretch& a, const Stretch& b) { return a.hi < b.hi; });
  longest_ = 0;
  for (const auto& s : byLo_) longest_ = std::max(longest_, s.hi - s.lo);
}

}  // namespace korvan::tools
