#pragma once
// Windows of WIDTH bases every STEP bases along a chromosome, window k
// covering [1 + k*STEP, k*STEP + WIDTH], and the reads of a strand summed
// in bins of gcd(WIDTH, STEP) bases with prefix sums, so that every
// window's reads come from two lookups however wide it is.

#include <cstdint>
#include <utility>
#include <vector>

#include "formats/bar.h"
#include "reads/read_bar.h"

namespace korvan::tools {

class WindowGrid {
 public:
  // LENGTH: the chromosome's (or its last read's) position.
  WindowGrid(std::int64_t width, std::int64_t step, std::int64_t length);

  std::int64_t width() const { return width_; }
  std::int64_t bin() const { return bin_; }
  std::int64_t bins() const { return (length_ + bin_ - 1) / bin_; }
  // Windows start at every step up to the chromosome's last base.
  std::int64_t windows() const { return length_ <= 0 ? 0 : (length_ - 1) / step_ + 1; }
  std::int64_t start(std::int64_t k) const { return 1 + k * step_; }
  std::int64_t end(std::int64_t k) const { return k * step_ + width_; }
  // The window's middle base, where the signals put its value.
  std::int64_t middle(std::int64_t k) const { return start(k) + (width_ - 1) / 2; }
  // The bins window k covers, [first, first + binsPerWindow).
  std::int64_t firstBin(std::int64_t k) const { return k * step_ / bin_; }
  std::int64_t binsPerWindow() const { return width_ / bin_; }
  // The bins of window k widened MULTIPLIER times about its middle,
  // clipped to the chromosome: [first, last).
  std::pair<std::int64_t, std::int64_t> widenedBins(std::int64_t k, std::int64_t multiplier) const;

 private:
  std::int64_t width_, step_, length_, bin_;
};

class BinnedReads {
 public:
  // Reads at positions past the grid's last bin are not counted; callers
  // that know the chromosome's length check for them first.
  BinnedReads(const formats::BarSequence& reads, const WindowGrid& grid);
  // The reads of bins [first, last), clipped to the chromosome.
  double Sum(std::int64_t first, std::int64_t last) const;

 private:
  std::vector<double> prefix_;  // prefix_[b] = reads of bins before b
};

// Each window's reads, per strand.
struct StrandWindows {
  std::vector<double> forward, reverse;
  double both(std::size_t k) const { return forward[k] + reverse[k]; }
};
StrandWindows CountWindows(const StrandReads& reads, const WindowGrid& grid);

// Reads at positions START to END (inclusive), exactly.
double ReadsBetween(const formats::BarSequence& reads, std::int64_t start, std::int64_t end);
// The position from START to END holding the most reads (the first of
// equals); 0 when none lies there.
std::int64_t BusiestPosition(const formats::BarSequence& reads, std::int64_t start, std::int64_t end);

}  // namespace korvan::tools
