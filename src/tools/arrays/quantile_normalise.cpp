#include "arrays/quantile_normalise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <stdexcept>

#include "parallel.h"

namespace korvan::tools {

namespace {

// A column's values that are numbers, as their rows in ascending order of
// value (ties in row order, so the result never depends on the sort).
// Sorted as (value, row) pairs: far fewer cache misses than sorting rows
// by a look-up.
std::vector<std::uint32_t> SortedRows(const std::vector<double>& column) {
  std::vector<std::pair<double, std::uint32_t>> pairs;
  pairs.reserve(column.size());
  for (std::uint32_t row = 0; row < column.size(); ++row) {
    if (!std::isnan(column[row])) pairs.emplace_back(column[row], row);
  }
  std::sort(pairs.begin(), pairs.end());
  std::vector<std::uint32_t> rows(pairs.size());
  for (std::size_t i = 0; i < pairs.size(); ++i) rows[i] = pairs[i].second;
  return rows;
}

// The value of the ascending curve SORTED at 0-based position AT, read
// between its two neighbours.
double Interpolate(const std::vector<double>& sorted, double at) {
  const auto below = static_cast<std::size_t>(std::floor(at));
  const double fraction = at - static_cast<double>(below);
  if (fraction <= 0.0 || below + 1 >= sorted.size()) return sorted[std::min(below, sorted.size() - 1)];
  return (1.0 - fraction) * sorted[below] + fraction * sorted[below + 1];
}

// Where the I-th of COUNT points (0-based) falls on a scale of ROWS points.
double Stretch(double i, std::size_t count, std::size_t rows) {
  if (count <= 1 || rows <= 1) return 0.0;
  return i * static_cast<double>(rows - 1) / static_cast<double>(count - 1);
}

}  // namespace

void QuantileNormalise(std::vector<std::vector<double>>& columns) {
  if (columns.empty()) return;
  const std::size_t rows = columns.front().size();
  for (const auto& column : columns) {
    if (column.size() != rows) throw std::invalid_argument("quantile normalisation needs columns of equal length");
  }
  if (rows > UINT32_MAX) throw std::invalid_argument("too many rows for quantile normalisation");

  std::vector<std::vector<std::uint32_t>> order(columns.size());
  std::vector<std::vector<double>> quantiles(columns.size());
  ForEachInParallel(columns.size(), 0, [&](std::size_t c) {
    order[c] = SortedRows(columns[c]);
    std::vector<double> sorted(order[c].size());
    for (std::size_t i = 0; i < sorted.size(); ++i) sorted[i] = columns[c][order[c][i]];
    if (sorted.empty()) return;
    std::vector<double>& q = quantiles[c];
    q.resize(rows);
    for (std::size_t row = 0; row < rows; ++row) q[row] = Interpolate(sorted, Stretch(double(row), rows, sorted.size()));
  });

  // Summed in column order, so the threads cannot change the last bit.
  std::vector<double> target(rows, 0.0);
  std::size_t counted = 0;
  for (const auto& q : quantiles) {
    if (q.empty()) continue;
    for (std::size_t row = 0; row < rows; ++row) target[row] += q[row];
    ++counted;
  }
  if (counted == 0) return;
  for (double& value : target) value /= static_cast<double>(counted);

  ForEachInParallel(columns.size(), 0, [&](std::size_t c) {
    const auto& rowsByValue = order[c];
    auto& column = columns[c];
    const std::size_t count = rowsByValue.size();
    for (std::size_t first = 0; first < count;) {
      std::size_t end = first + 1;
      while (end < count && column[rowsByValue[end]] == column[rowsByValue[first]]) ++end;
      const double rank = 0.5 * double(first + end - 1);  // 0-based average rank of the ties
      const double value = Interpolate(target, Stretch(rank, count, rows));
      for (std::size_t i = first; i < end; ++i) column[rowsByValue[i]] = value;
      first = end;
    }
  });
}

}  // namespace korvan::tools
