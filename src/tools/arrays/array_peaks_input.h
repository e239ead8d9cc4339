#pragma once
// One library's probes as array_peaks reads them: the BAR of every sample,
// all on the same probes, then truncated and transformed value by value.

#include <cstdint>
#include <string>
#include <vector>

#include "arrays/peaks_arguments.h"
#include "formats/bar.h"

namespace korvan::tools {

struct ProbeTable {
  struct Sequence {
    formats::BarSequence like;  // name, group, version and tags, no values
    std::size_t first = 0, count = 0;
  };
  std::vector<Sequence> sequences;
  std::vector<std::int32_t> positions;      // every sequence's probes, one after the other
  std::vector<std::vector<double>> values;  // [array][probe]; NaN when missing
};

// The BARs of one library, one per array. Arrays of a library share their
// probes: a different sequence list or position throws FormatError naming
// the file that differs from the first.
ProbeTable LoadProbeTable(const std::vector<std::string>& bars);

// Truncation to the bounds, then the transformation; a value the
// transformation cannot take (log2 of x <= 0, logit outside (0, 1)) becomes
// missing. Without masking a probe missing in any array is left out whole;
// with masking only its missing values are. Returns the probes left out.
std::size_t PrepareValues(ProbeTable& table, const PeaksArguments& arguments);

// Keeps the probes whose KEEP is true, in every sequence and array.
void KeepProbes(ProbeTable& table, const std::vector<bool>& keep);

}  // namespace korvan::tools
