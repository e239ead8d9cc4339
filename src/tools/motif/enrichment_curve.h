#pragma once
// The enrichment curve: the positive regions in file order (best first)
// cut into tiers of -s regions, each tier against all negatives. The TXT
// has one line per tier: its number, the ranks of its first and last
// region, then the comparison columns (motif/enrichment.h).

#include "motif/enrichment.h"

namespace korvan::tools {

// The options both curve tools take besides their motif's: -i, -n, -s.
std::vector<OptionSpec> CurveOptions();

// Scans the regions of OPTIONS with SCAN (against the chosen background
// when WITHBACKGROUND) and writes the curve to -o.
template <typename Scan>
void WriteCurve(const ParsedOptions& options, const Scan& scan, bool withBackground);

}  // namespace korvan::tools
