/*
 * Loads one library's BAR files into a ProbeTable of shared probe positions with one value column
 * per array. The values are then prepared: clamped to the truncation bounds, transformed, and
 * probes with a missing value are dropped unless masking is on. KeepProbes compacts positions,
 * value columns and sequence slices together; array_peaks also calls it after the statistics.
 */
#include "arrays/array_peaks_input.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "formats/format_error.h"

namespace korvan::tools {

namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

double Transform(double x, Transformation transformation) {
  switch (transformation) {
    case Transformation::kIdentity:
      return x;
    case Transformation::kLog2:
      // Zero and negative values become missing.
      return x > 0 ? std::log2(x) : kMissing;
    case Transformation::kLogit:
      // Values outside (0, 1) become missing; e.g. 0.75 gives log 3 ≈ 1.099.
      return x > 0 && x < 1 ? std::log(x / (1 - x)) : kMissing;
    case Transformation::kInverseLogit:
      // The two forms are equal; the sign picks the one whose exp argument is never positive, so
      // exp cannot overflow.
      return x >= 0 ? 1 / (1 + std::exp(-x)) : std::exp(x) / (1 + std::exp(x));
  }
  // Reached only for a value outside the listed enumerators, which is passed through unchanged.
  return x;
}

}  // namespace

// The first BAR defines the sequences and positions. Every later BAR must match the number of
// sequences, their names, their probe counts and each position exactly, or a FormatError is
// thrown.
ProbeTable LoadProbeTable(const std::vector<std::string>& bars) {
  ProbeTable table;
  for (std::size_t a = 0; a < bars.size(); ++a) {
    formats::BarFile bar = formats::ReadBar(bars[a]);
    std::vector<double> values;
    values.reserve(table.positions.size());
    if (a == 0) {
      for (auto& sequence : bar.sequences) {
        ProbeTable::Sequence entry;
        entry.first = table.positions.size();
        entry.count = sequence.positions.size();
        table.positions.insert(table.positions.end(), sequence.positions.begin(), sequence.positions.end());
        for (const float v : sequence.values) values.push_back(v);
        // Positions and values are cleared before the sequence is kept as `like`, so `like`
        // carries only the header data.
        sequence.positions.clear();
        sequence.values.clear();
        entry.like = std::move(sequence);
        table.sequences.push_back(std::move(entry));
      }
    } else {
      const auto differs = [&](const std::string& what) {
        throw formats::FormatError(bars[a], 0, "the probes differ from those of " + bars[0] + " (" + what +
                                                   "); arrays of one library must share their probes");
      };
      if (bar.sequences.size() != table.sequences.size()) differs("a different number of sequences");
      for (std::size_t s = 0; s < bar.sequences.size(); ++s) {
        const auto& sequence = bar.sequences[s];
        const auto& entry = table.sequences[s];
        if (sequence.name != entry.like.name) differs("sequence " + sequence.name + " where " + entry.like.name + " is");
        if (sequence.positions.size() != entry.count) differs("another number of probes on " + sequence.name);
        for (std::size_t i = 0; i < entry.count; ++i) {
          if (sequence.positions[i] != table.positions[entry.first + i]) {
            differs("position " + std::to_string(sequence.positions[i]) + " on " + sequence.name + " where " +
                    std::to_string(table.positions[entry.first + i]) + " is");
          }
          values.push_back(sequence.values[i]);
        }
      }
    }
    // One column per BAR, in BARS order.
    table.values.push_back(std::move(values));
  }
  return table;
}

std::size_t PrepareValues(ProbeTable& table, const PeaksArguments& arguments) {
  const std::size_t probes = table.positions.size();
  std::vector<bool> keep(probes, true);
  for (auto& column : table.values) {
    for (std::size_t i = 0; i < probes; ++i) {
      double& x = column[i];
      // NaN values skip the clamp and stay missing. The clamp comes before the transform; e.g.
      // with a lower bound of 1, a 0 becomes 1 and log2 then gives 0 rather than a missing value.
      if (!std::isnan(x)) x = Transform(std::clamp(x, arguments.truncationLower, arguments.truncationUpper),
                                        arguments.transformation);
      // A transform can itself produce NaN. Without masking, any NaN in any column drops the
      // probe; with masking, the probe is kept with its NaN.
      if (std::isnan(x) && !arguments.masking) keep[i] = false;
    }
  }
  std::size_t dropped = 0;
  for (const bool k : keep) dropped += k ? 0 : 1;
  if (dropped > 0) KeepProbes(table, keep);
  return dropped;
}

// Compacts in place. Since out never passes i, writing at out never overwrites an entry not yet
// read. KEEP is indexed by probe before compaction, sequences keep their order with their slices
// renumbered, and a sequence can end up with 0 probes.
void KeepProbes(ProbeTable& table, const std::vector<bool>& keep) {
  std::size_t out = 0;
  for (auto& sequence : table.sequences) {
    const std::size_t first = out;
    for (std::size_t i = sequence.first; i < sequence.first + sequence.count; ++i) {
      if (!keep[i]) continue;
      table.positions[out] = table.positions[i];
      for (auto& column : table.values) column[out] = column[i];
      ++out;
    }
    sequence.first = first;
    sequence.count = out - first;
  }
  table.positions.resize(out);
  for (auto& column : table.values) column.resize(out);
}

}  // namespace korvan::tools
