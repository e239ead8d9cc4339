/*
 * Lays windows of W bases every S bases on a grid of bins gcd(W, S) wide, so each window starts
 * and ends on a bin edge and its count is a difference of two prefix sums. CountWindows builds
 * those sums per strand and reads them for every window. ReadsBetween and BusiestPosition instead
 * binary-search a BAR sequence's positions for exact base ranges, which requires those positions
 * in ascending order.
 */
#include "peaks/window_grid.h"

#include <algorithm>
#include <numeric>

namespace korvan::tools {

WindowGrid::WindowGrid(std::int64_t width, std::int64_t step, std::int64_t length)
    : width_(width), step_(step), length_(length), bin_(std::gcd(width, step)) {}

std::pair<std::int64_t, std::int64_t> WindowGrid::widenedBins(std::int64_t k, std::int64_t multiplier) const {
  // The widened range is centred on the window: with 4 bins per window and multiplier 3, it starts
  // 4 bins earlier and spans 12 bins. It is then clipped to [0, bins()].
  const std::int64_t first = firstBin(k) - binsPerWindow() * (multiplier - 1) / 2;
  const std::int64_t last = first + binsPerWindow() * multiplier;
  return {std::max<std::int64_t>(first, 0), std::min(last, bins())};
}

BinnedReads::BinnedReads(const formats::BarSequence& reads, const WindowGrid& grid)
    : prefix_(static_cast<std::size_t>(grid.bins()) + 1, 0.0) {
  for (std::size_t i = 0; i < reads.positions.size(); ++i) {
    // Positions are 1-based, so bases 1 to bin() fall in bin 0. Reads outside the grid are left
    // out.
    const std::int64_t bin = (reads.positions[i] - 1) / grid.bin();
    if (bin >= 0 && bin < grid.bins()) prefix_[static_cast<std::size_t>(bin) + 1] += reads.values[i];
  }
  // After the sum, prefix_[i] holds the reads of all bins before bin i.
  std::partial_sum(prefix_.begin(), prefix_.end(), prefix_.begin());
}

double BinnedReads::Sum(std::int64_t first, std::int64_t last) const {
  const auto bins = static_cast<std::int64_t>(prefix_.size()) - 1;
  first = std::clamp<std::int64_t>(first, 0, bins);
  // Out-of-range or reversed arguments clamp to an empty range and give 0.
  last = std::clamp<std::int64_t>(last, first, bins);
  return prefix_[static_cast<std::size_t>(last)] - prefix_[static_cast<std::size_t>(first)];
}

StrandWindows CountWindows(const StrandReads& reads, const WindowGrid& grid) {
  StrandWindows windows;
  const BinnedReads forward(reads.forward, grid), reverse(reads.reverse, grid);
  const auto count = static_cast<std::size_t>(grid.windows());
  windows.forward.resize(count);
  windows.reverse.resize(count);
  for (std::size_t k = 0; k < count; ++k) {
    const std::int64_t first = grid.firstBin(static_cast<std::int64_t>(k));
    windows.forward[k] = forward.Sum(first, first + grid.binsPerWindow());
    windows.reverse[k] = reverse.Sum(first, first + grid.binsPerWindow());
  }
  return windows;
}

namespace {

std::pair<std::size_t, std::size_t> Span(const formats::BarSequence& reads, std::int64_t start, std::int64_t end) {
  const auto& p = reads.positions;
  const auto first = std::lower_bound(p.begin(), p.end(), start);
  const auto last = std::upper_bound(first, p.end(), end);
  return {static_cast<std::size_t>(first - p.begin()), static_cast<std::size_t>(last - p.begin())};
}

}  // namespace

double ReadsBetween(const formats::BarSequence& reads, std::int64_t start, std::int64_t end) {
  const auto [first, last] = Span(reads, start, end);
  double sum = 0;
  for (std::size_t i = first; i < last; ++i) sum += reads.values[i];
  return sum;
}

std::int64_t BusiestPosition(const formats::BarSequence& reads, std::int64_t start, std::int64_t end) {
  const auto [first, last] = Span(reads, start, end);
  // The result is 0 when the range holds no read with a positive value; on ties, the earliest
  // position wins because the comparison is strict.
  std::int64_t busiest = 0;
  float most = 0;
  for (std::size_t i = first; i < last; ++i) {
    if (reads.values[i] > most) most = reads.values[i], busiest = reads.positions[i];
  }
  return busiest;
}

}  // namespace korvan::tools
