/*
 * Smooths probe statistics along a chromosome and estimates the null part of their distribution.
 * MovingAverage moves two pointers forward through an ascending slice and takes each window's mean
 * from prefix sums. EstimateNull takes its centre from NullCentre, an iterated median of the
 * values near the centre, and its spread from the values below that centre.
 */
#include "arrays/moving_average.h"

#include <algorithm>
#include <cmath>

namespace korvan::tools {

void MovingAverage(const std::vector<std::int32_t>& positions, const std::vector<double>& values, std::size_t first,
                   std::size_t count, int halfProbes, int halfBp, std::vector<double>& averages) {
  // Prefix sums make every window one subtraction.
  std::vector<double> sums(count + 1, 0.0);
  // sums[k] is the total of the slice's first k values; for values 1, 2, 3 the window 0 to 2 gives
  // (6 - 0) / 3 = 2.
  for (std::size_t i = 0; i < count; ++i) sums[i + 1] = sums[i] + values[first + i];
  const auto half = static_cast<std::size_t>(halfProbes);
  std::size_t low = 0, high = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::int64_t here = positions[first + i];
    // low and high only move forward, which gives correct windows only if positions rise within
    // the slice.
    low = std::max(low, i > half ? i - half : 0);
    while (here - positions[first + low] > halfBp) ++low;
    high = std::max(high, i);
    while (high + 1 < count && high + 1 <= i + half && positions[first + high + 1] - here <= halfBp) ++high;
    averages[first + i] = (sums[high + 1] - sums[low]) / static_cast<double>(high + 1 - low);
  }
}

double NullCentre(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto median = [&](std::size_t from, std::size_t to) {  // of values[from, to)
    const std::size_t m = from + (to - from) / 2;
    return (to - from) % 2 == 1 ? values[m] : (values[m - 1] + values[m]) / 2;
  };
  double centre = median(0, values.size());
  // The lower quartile's distance: enrichment leaves it alone.
  const double spread = (centre - values[values.size() / 4]) / 0.6745;
  // Also catches a NaN spread; a spread of zero leaves the plain median.
  if (!(spread > 0)) return centre;
  for (int pass = 0; pass < 50; ++pass) {
    const auto from = std::lower_bound(values.begin(), values.end(), centre - 1.5 * spread);
    const auto to = std::upper_bound(values.begin(), values.end(), centre + 1.5 * spread);
    if (to - from < 2) break;
    const double next = median(static_cast<std::size_t>(from - values.begin()), static_cast<std::size_t>(to - values.begin()));
    const bool settled = std::abs(next - centre) < 1e-9 * spread;
    centre = next;
    if (settled) break;
  }
  return centre;
}

NullShape EstimateNull(const std::vector<double>& values) {
  NullShape shape;
  shape.mode = NullCentre(values);
  double sum = 0;
  std::size_t below = 0;
  for (const double x : values) {
    if (x >= shape.mode) continue;
    sum += (x - shape.mode) * (x - shape.mode);
    ++below;
  }
  // With no value below the mode, the spread keeps its default of 1.
  if (below > 0 && sum > 0) shape.spread = std::sqrt(sum / static_cast<double>(below));
  return shape;
}

}  // namespace korvan::tools
