#pragma once
// The COD of sites the mapping tools write: id (site1, site2, ... in
// region order, then by position, '+' before '-'), chr, start, end, strand
// (the strand the motif reads on), the region's id, the motif's name, the
// site's bases read on its strand, its score (the likelihood ratio of a
// matrix, the mismatches of a consensus) and, with the conservation
// filter, the mean conservation score of its bases.

#include <string>
#include <vector>

#include "formats/files.h"
#include "motif/region_scan.h"

namespace korvan::tools {

enum class SiteScore { kLikelihoodRatio, kMismatches };

struct SiteTable {
  std::string motif;
  SiteScore score = SiteScore::kLikelihoodRatio;
  bool conservation = false;
};

// The header and every site of REGIONS (SITES holds one list per region).
// The number of sites written.
std::size_t WriteSites(formats::FileWriter& out, const SiteTable& table, const std::vector<Region>& regions,
                       const std::vector<std::vector<FoundSite>>& sites);

// A real number as the tables print it: six significant digits.
std::string FormatReal(double value);

}  // namespace korvan::tools
