#pragma once
// Scanning genomic regions: COD regions read and extended, then their
// bases fetched and handed out per chromosome to worker threads (every
// region's result lands in its own slot, so the output does not depend on
// the number of threads), with each site's mean conservation when a
// conservation folder is given.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "motif/site_scan.h"
#include "regions/region_tools.h"

namespace korvan::tools {

struct Region {
  std::string id, chr;
  std::int64_t start = 0, end = 0;  // 1-based, inclusive, after the extension
  std::int64_t length() const { return end - start + 1; }
};

// The regions of the COD file PATH extended by EXTENSION on both sides
// (cut at the chromosome's ends); regions on chromosomes the genome lacks,
// or past their ends, are left out into SKIPPED.
std::vector<Region> ReadRegions(const std::string& path, const ChromosomeLengths& genome, std::int64_t extension,
                                SkippedRegions& skipped);

// A site placed in the genome.
struct FoundSite {
  std::int64_t start = 0, end = 0;  // 1-based, inclusive
  char strand = '+';
  double score = 0;
  double conservation = 0;          // the mean score of its bases (when filtered)
  std::string bases;                // read on its strand
};

struct ConservationFilter {
  std::string folder;
  double cutoff = 0;
};

// What every thread does with one region: BASES are its bases, SEQUENCE
// is prepared with the background when there is one.
using RegionWork = std::function<void(std::size_t index, const std::string& bases, PreparedSequence& sequence)>;

// Runs WORK on every region of REGIONS, the chromosomes shared among the
// threads; BACKGROUND may be null.
void ForEachRegion(const std::string& genomeFolder, const std::vector<Region>& regions, const Background* background,
                   const RegionWork& work);

// The counts of (order+1)-mers in REGIONS, to estimate a background from.
std::vector<double> CountRegionWords(const std::string& genomeFolder, const std::vector<Region>& regions, int order);

// Scans every region and keeps the sites that pass FILTER (when given):
// one list per region.
template <typename Scan>
std::vector<std::vector<FoundSite>> FindSites(const std::string& genomeFolder, const std::vector<Region>& regions,
                                              const Background* background, const Scan& scan,
                                              const std::optional<ConservationFilter>& filter);

// The sites of one sequence, placed from 1-based START, with their bases.
std::vector<FoundSite> PlaceSites(const std::vector<Site>& sites, const std::string& bases, std::int64_t start,
                                  std::size_t width);

// The mean of SCORES' bytes other than "no score"; nullopt when none has one.
std::optional<double> MeanConservation(std::string_view scores);

}  // namespace korvan::tools
