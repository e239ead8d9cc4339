/*
 * Merges two ascending read sequences into one, summing the values that share a position.
 */
#include "reads/strand_merge.h"

namespace korvan::tools {

formats::BarSequence MergeReads(const formats::BarSequence& a, const formats::BarSequence& b, formats::BarTags tags) {
  formats::BarSequence both{a.name, a.group, a.version, std::move(tags), {}, {}};
  both.positions.reserve(a.positions.size() + b.positions.size());
  both.values.reserve(a.positions.size() + b.positions.size());
  std::size_t i = 0, j = 0;
  while (i < a.positions.size() || j < b.positions.size()) {
    // Ties take A first, and once B runs out only A is read.
    const bool fromA = j == b.positions.size() || (i < a.positions.size() && a.positions[i] <= b.positions[j]);
    const std::int32_t pos = fromA ? a.positions[i] : b.positions[j];
    const float value = fromA ? a.values[i++] : b.values[j++];
    // Equal positions fold into the last entry, whether they come from both inputs or repeat
    // within one. For example, A {3:1, 5:2} and B {5:4} give {3:1, 5:6}.
    if (!both.positions.empty() && both.positions.back() == pos) {
      both.values.back() += value;
    } else {
      both.positions.push_back(pos);
      both.values.push_back(value);
    }
  }
  return both;
}

}  // namespace korvan::tools
