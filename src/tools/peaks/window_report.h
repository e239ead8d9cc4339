#pragma once
// The exploration report of one sample's window counts: the histogram, the
// background models fitted to its bulk, and per cut-off the windows seen,
// the windows each model expects and the FDR that follows, with the
// cut-off it suggests. The table a user reads to choose a peak cut-off.

#include <cstdint>
#include <optional>
#include <string>

#include "peaks/count_models.h"

namespace korvan::formats {
class FileWriter;
}

namespace korvan::tools {

struct SampleWindows {
  std::string title;  // "sample", "control"
  std::string path;   // the reads counted
  CountHistogram histogram;
  double reads = 0;
};

// The FDR the suggested cut-off keeps to under the negative binomial.
inline constexpr double kSuggestedFdr = 0.05;

// The fewest reads per window at which the negative binomial's FDR is at
// most kSuggestedFdr; none when no cut-off reaches it.
std::optional<std::uint64_t> SuggestedCutoff(const SampleWindows& sample);

// Writes "# ..." summary lines (with "# suggested cut-off: N") and the table.
void WriteWindowReport(formats::FileWriter& out, const SampleWindows& sample);

// Adds a window's reads to HISTOGRAM, rounded to whole reads.
void CountWindow(CountHistogram& histogram, double reads);

}  // namespace korvan::tools
