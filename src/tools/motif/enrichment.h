#pragma once
// Sites in positive regions against negative ones. Both sets are scanned
// together; a set's rate is its sites (both strands) per kb of its bases.
// The p-value asks whether the positives hold more of the sites than their
// share of the bases: given the n sites of both, the positives' x sites
// against Bin(n, positive bases / all bases), upper tail. The fold is the
// ratio of the rates (NA without negative sites).

#include <cstdint>
#include <string>
#include <vector>

#include "formats/files.h"
#include "motif/motif_options.h"

namespace korvan::tools {

struct SiteCounts {
  std::int64_t regions = 0, bases = 0, sites = 0, withSite = 0;
  void Add(std::int64_t length, std::size_t found) {
    ++regions;
    bases += length;
    sites += static_cast<std::int64_t>(found);
    withSite += found > 0 ? 1 : 0;
  }
};

// The positive (-i) and negative (-n) regions of a comparison, in the
// genome of -gd, the positives first.
struct EnrichmentRegions {
  std::string genome;
  std::vector<Region> all;
  std::size_t positives = 0;
  SkippedRegions skipped;
};
void ReadEnrichmentRegions(const ParsedOptions& options, EnrichmentRegions& regions);

// The number of sites of each region that pass FILTER.
template <typename Scan>
std::vector<std::size_t> SitesPerRegion(const EnrichmentRegions& regions, const Background* background,
                                        const Scan& scan, const std::optional<ConservationFilter>& filter);

// The columns after the row's own: the positives', the negatives', fold, p-value.
std::string ComparisonHeader();
void WriteComparison(formats::FileWriter& out, const SiteCounts& positive, const SiteCounts& negative);

}  // namespace korvan::tools
