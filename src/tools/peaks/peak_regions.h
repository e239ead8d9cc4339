#pragma once
// From called windows to peaks: windows that overlap or lie at most GAP
// bases apart merge into one region, whose summit is the middle of its
// busiest window. Refinement moves the start to the busiest forward 5' end
// left of the summit and the end to the busiest reverse 5' end right of it
// (where a fragment pile's two strands begin), then widens both by the
// extension. Regions shorter than the minimum length, and with the
// single-strand filter regions short of forward or reverse reads, go.

#include <cstdint>
#include <string>
#include <vector>

#include "reads/read_bar.h"

namespace korvan::tools {

struct CalledWindow {
  std::int64_t start = 0, end = 0, middle = 0;
  double reads = 0;
};

struct Peak {
  std::size_t chromosome = 0;  // its place in the tool's chromosome order
  std::int64_t start = 0, end = 0, summit = 0;
  double summitReads = 0;
  double forward = 0, reverse = 0;  // reads inside, per strand
  double controlReads = 0, fold = 0;
  double score = 0;  // -log10 p where a test judges the peak
  double fdr = 1;
  double reads() const { return forward + reverse; }
};

struct PeakShape {
  std::int64_t gap = 0;
  std::int64_t minLength = 0;
  // -br: 0 off; 1 refine only; above 1 refine and widen by that many bases.
  std::int64_t refinement = 0;
  bool strandFilter = false;
  double minForward = 0, minReverse = 0;
};

// WINDOWS sorted by start.
std::vector<Peak> MergeWindows(const std::vector<CalledWindow>& windows, std::int64_t gap, std::size_t chromosome);

// Refines (when asked) with FIVE_PRIME_ENDS, counts each peak's reads in
// COUNTED, and keeps the peaks that pass the length and strand filters.
std::vector<Peak> ShapePeaks(std::vector<Peak> peaks, const PeakShape& shape, const StrandReads& fivePrimeEnds,
                             const StrandReads& counted, std::int64_t chromosomeEnd);

}  // namespace korvan::tools
