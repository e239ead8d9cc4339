#pragma once
// The reads of two strands (each in ascending order) as one sequence,
// position by position, the reads of one position added up: the
// both-strands sequence of a read BAR.

#include "formats/bar.h"

namespace korvan::tools {

// Named as A is; B may be empty, which only sums A's repeated positions.
formats::BarSequence MergeReads(const formats::BarSequence& a, const formats::BarSequence& b, formats::BarTags tags);

}  // namespace korvan::tools
