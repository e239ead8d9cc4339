#pragma once
// Regions from the probes that pass a cut-off along a chromosome: passing
// probes join while the gap and the run of failing probes between them stay
// within bounds; regions too short or without a long enough run of passing
// probes are dropped.

#include <cstdint>
#include <vector>

namespace korvan::tools {

struct RegionRules {
  std::int64_t maxGap = 300;   // bp between two passing probes of one region, at most
  int maxFailingRun = 5;       // failing probes between two passing ones, at most
  std::int64_t minLength = 100;  // bp from the first to the last passing probe, at least
  int minPassingRun = 5;       // consecutive passing probes somewhere in the region, at least
};

struct ProbeRegion {
  std::size_t first = 0, last = 0;  // the first and last passing probe
  int passing = 0;                  // passing probes in it
};

// Over the probes [FIRST, FIRST + COUNT) of one chromosome.
std::vector<ProbeRegion> FindRegions(const std::vector<std::int32_t>& positions, const std::vector<bool>& pass,
                                     std::size_t first, std::size_t count, const RegionRules& rules);

}  // namespace korvan::tools
