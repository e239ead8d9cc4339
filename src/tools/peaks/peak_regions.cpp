/*
 * Turns one chromosome's called windows into peaks and then shapes them. MergeWindows joins
 * windows in start order into regions, each with the summit of its busiest window. ShapePeaks then
 * clips each region to the chromosome, optionally refines its edges, counts strand reads and drops
 * the regions that fail the filters.
 */
#include "peaks/peak_regions.h"

#include <algorithm>

#include "peaks/window_grid.h"

namespace korvan::tools {

namespace {

void Refine(Peak& peak, const StrandReads& ends, std::int64_t refinement, std::int64_t chromosomeEnd) {
  const std::int64_t widen = refinement > 1 ? refinement : 0;
  // A result of 0 is treated as no position found, and that edge stays where it was.
  const std::int64_t left = BusiestPosition(ends.forward, peak.start, peak.summit);
  const std::int64_t right = BusiestPosition(ends.reverse, peak.summit, peak.end);
  // Widening is clamped at base 1 on the left and at the chromosome's end on the right.
  if (left != 0) peak.start = std::max<std::int64_t>(1, left - widen);
  if (right != 0) peak.end = std::min(chromosomeEnd, right + widen);
}

}  // namespace

std::vector<Peak> MergeWindows(const std::vector<CalledWindow>& windows, std::int64_t gap, std::size_t chromosome) {
  std::vector<Peak> peaks;
  for (const CalledWindow& window : windows) {
    // A window merges when it starts at most GAP + 1 bases past the last end; with gap 0, windows
    // ending at 200 and starting at 201 merge.
    if (!peaks.empty() && window.start <= peaks.back().end + 1 + gap) {
      Peak& peak = peaks.back();
      peak.end = std::max(peak.end, window.end);
      // The summit moves only on strictly more reads, so ties keep the earlier window.
      if (window.reads > peak.summitReads) peak.summitReads = window.reads, peak.summit = window.middle;
      continue;
    }
    Peak peak;
    peak.chromosome = chromosome;
    peak.start = window.start;
    peak.end = window.end;
    peak.summit = window.middle;
    peak.summitReads = window.reads;
    peaks.push_back(peak);
  }
  return peaks;
}

std::vector<Peak> ShapePeaks(std::vector<Peak> peaks, const PeakShape& shape, const StrandReads& fivePrimeEnds,
                             const StrandReads& counted, std::int64_t chromosomeEnd) {
  std::vector<Peak> kept;
  for (Peak& peak : peaks) {
    // The last windows can run past the chromosome's end, so regions are clipped before refining
    // and counting.
    peak.end = std::min(peak.end, chromosomeEnd);
    if (shape.refinement > 0) Refine(peak, fivePrimeEnds, shape.refinement, chromosomeEnd);
    peak.forward = ReadsBetween(counted.forward, peak.start, peak.end);
    peak.reverse = ReadsBetween(counted.reverse, peak.start, peak.end);
    // The inclusive length is checked after refinement, so widening can rescue a short peak.
    if (peak.end - peak.start + 1 < shape.minLength) continue;
    if (shape.strandFilter && (peak.forward < shape.minForward || peak.reverse < shape.minReverse)) continue;
    kept.push_back(peak);
  }
  return kept;
}

}  // namespace korvan::tools
