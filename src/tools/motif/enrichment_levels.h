#pragma once
// The enrichment level comparison: every motif of a list, its sites in all
// positive regions against all negative ones. The TXT has one line per
// motif in list order: its name, its threshold (the likelihood ratio, or
// the mismatch limits as plain/degenerate), then the comparison columns
// (motif/enrichment.h).

#include <utility>

#include "motif/enrichment.h"

namespace korvan::tools {

// -mr LIST -i -n
std::vector<OptionSpec> LevelOptions(const char* listKind);


// A listed motif's scan, with the name and threshold its line shows.
template <typename Scan>
struct NamedScan {
  std::string name, threshold;
  Scan scan;
};

// Scans the regions of OPTIONS once per motif (against the chosen
// background when WITHBACKGROUND) and writes the comparison to -o.
template <typename Scan>
void WriteLevels(const ParsedOptions& options, const std::vector<NamedScan<Scan>>& scans, bool withBackground);

}  // namespace korvan::tools
