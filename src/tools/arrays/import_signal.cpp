/*
 * Turns the per-array cell values of one library into probe signals per chromosome. Each array's
 * column is truncated and optionally logged, and the columns are quantile-normalised together when
 * there are at least two. Each probe then takes PM or PM - MM from its column and is truncated and
 * optionally logged again. A probe that is NaN in any array is dropped from all arrays; the rest
 * are grouped by chromosome and position, with ties averaged, into the LibrarySignal that the
 * output writers consume.
 */
#include "arrays/import_signal.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "arrays/quantile_normalise.h"

namespace korvan::tools {

namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// A lower bound leaves missing values missing.
void Truncate(double& value, double bound) {
  if (!std::isnan(value) && value < bound) value = bound;
}

// The log of a value <= 0 has no value: it becomes missing.
void Log2(double& value) { value = value > 0 ? std::log2(value) : kMissing; }

// With lowerBefore 1.0 and log2 on, 0.3 becomes 1.0 and then 0.0; NaN stays NaN.
void BeforeNormalisation(std::vector<double>& column, const ImportArguments& a) {
  for (double& value : column) {
    Truncate(value, a.lowerBefore);
    if (a.log2Before) Log2(value);
  }
}

std::vector<double> ProbeValues(const ImportLibrary& library, const std::vector<double>& cells,
                                const ImportArguments& a) {
  std::vector<double> values;
  values.reserve(library.probes.size());
  for (const auto& probe : library.probes) {
    // A NaN in PM or MM carries through the subtraction and marks the probe missing; after log2
    // before normalisation, PM 8.0 minus MM 5.0 gives 3.0, a log ratio.
    double value = cells[probe.pm];
    // PM-only sequences have no MM to subtract: their probes keep PM.
    if (a.intensity == ProbeIntensity::PmMinusMm && probe.mm) value -= cells[*probe.mm];
    Truncate(value, a.lowerAfter);
    if (a.log2After) Log2(value);
    values.push_back(value);
  }
  return values;
}

}  // namespace

LibrarySignal ComputeLibrarySignal(const ImportLibrary& library, std::vector<std::vector<double>> columns,
                                   const ImportArguments& arguments) {
  // The columns are taken by value, so this changes only the copy.
  for (auto& column : columns) BeforeNormalisation(column, arguments);
  if (arguments.normalise && columns.size() > 1) QuantileNormalise(columns);
  std::vector<std::vector<double>> probeValues;
  for (const auto& column : columns) probeValues.push_back(ProbeValues(library, column, arguments));

  LibrarySignal signal;
  signal.probes = library.probes.size();
  // Probes kept (a value in every array), by chromosome and position; ties
  // keep the BPMAP's order.
  std::vector<std::size_t> kept;
  for (std::size_t p = 0; p < library.probes.size(); ++p) {
    const bool present = std::none_of(probeValues.begin(), probeValues.end(),
                                      [p](const std::vector<double>& v) { return std::isnan(v[p]); });
    if (present) kept.push_back(p); else ++signal.missing;
  }
  // Chromosome indices follow the library's first-appearance order, so the output chromosomes do
  // too.
  std::stable_sort(kept.begin(), kept.end(), [&](std::size_t a, std::size_t b) {
    const auto& x = library.probes[a];
    const auto& y = library.probes[b];
    return x.chromosome != y.chromosome ? x.chromosome < y.chromosome : x.position < y.position;
  });
  // Probes of one chromosome at 113, 113 and 140 give positions 113, holding the mean of the two,
  // and 140; a chromosome with no kept probe gets no entry.
  std::size_t i = 0;
  while (i < kept.size()) {
    const std::size_t chromosome = library.probes[kept[i]].chromosome;
    SignalChromosome out{library.chromosomes[chromosome], {}, std::vector<std::vector<float>>(columns.size())};
    while (i < kept.size() && library.probes[kept[i]].chromosome == chromosome) {
      const std::int32_t position = library.probes[kept[i]].position;
      std::size_t end = i;
      while (end < kept.size() && library.probes[kept[end]].chromosome == chromosome &&
             library.probes[kept[end]].position == position) {
        ++end;
      }
      out.positions.push_back(position);
      for (std::size_t array = 0; array < columns.size(); ++array) {
        double sum = 0;
        for (std::size_t k = i; k < end; ++k) sum += probeValues[array][kept[k]];
        out.values[array].push_back(static_cast<float>(sum / static_cast<double>(end - i)));
      }
      i = end;
    }
    signal.chromosomes.push_back(std::move(out));
  }
  return signal;
}

}  // namespace korvan::tools
