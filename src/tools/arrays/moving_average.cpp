#include "arrays/moving_average.h"

#include <algorithm>
#include <cmath>

namespace korvan::tools {

void MovingAverage(const std::vector<std::int32_t>& positions, const std::vector<double>& values, std::size_t first,
                   std::size_t count, int halfProbes, int halfBp, std::vector<double>& averages) {
  // Prefix sums make every window one subtraction.
  std::vector<double> sums(count + 1, 0.0);
  for (std::size_t i = 0; i < count; ++i) sums[i + 1] = sums[i] + values[first + i];
  const auto half = static_cast<std::size_t>(halfProbes);
  std::size_t low = 0, high = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::int64_t here = positions[first + i];
    low = std::max(low, i > half ? i - half : 0);
    while (here - positions[first + low] > halfBp) ++low;
    high = std::max(high, i);
    while (high + 1 < count && high + 1 <= i + half && positions[first + high + 1] - here <= halfBp) ++high;
    averages[first + i] = (sums[high + 1] - sums[low]) / static_cast<double>(high + 1 - low);
  }
}

double HalfSampleMode(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::size_t begin = 0, size = values.size();
  if (size == 0) return 0;
  while (size > 2) {
    // The shortest interval holding half the values, then the same inside it.
    const std::size_t half = (size + 1) / 2;
    std::size_t best = begin;
    double width = values[begin + half - 1] - values[begin];
    for (std::size_t i = begin + 1; i + half <= begin + size; ++i) {
      const double w = values[i + half - 1] - values[i];
      if (w < width) width = w, best = i;
    }
    begin = best;
    size = half;
  }
  return size == 2 ? (values[begin] + values[begin + 1]) / 2 : values[begin];
}

NullShape EstimateNull(const std::vector<double>& values) {
  NullShape shape;
  shape.mode = HalfSampleMode(values);
  double sum = 0;
  std::size_t below = 0;
  for (const double x : values) {
    if (x >= shape.mode) continue;
    sum += (x - shape.mode) * (x - shape.mode);
    ++below;
  }
  if (below > 0 && sum > 0) shape.spread = std::sqrt(sum / static_cast<double>(below));
  return shape;
}

}  // namespace korvan::tools
