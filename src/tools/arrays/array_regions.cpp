/*
 * Groups one chromosome's passing probes, in index order, into regions. A passing probe joins the
 * open region while both the failing probes skipped and the bp gap stay within bounds; otherwise
 * the region closes and is kept only if its length and longest passing run reach the minimums.
 */
#include "arrays/array_regions.h"

#include <algorithm>

namespace korvan::tools {

std::vector<ProbeRegion> FindRegions(const std::vector<std::int32_t>& positions, const std::vector<bool>& pass,
                                     std::size_t first, std::size_t count, const RegionRules& rules) {
  std::vector<ProbeRegion> regions;
  bool open = false;
  ProbeRegion region;
  int run = 0, longest = 0;
  const auto close = [&] {
    const std::int64_t length = static_cast<std::int64_t>(positions[region.last]) - positions[region.first] + 1;
    if (length >= rules.minLength && longest >= rules.minPassingRun) regions.push_back(region);
    open = false;
  };
  for (std::size_t i = first; i < first + count; ++i) {
    if (!pass[i]) continue;
    const bool joins = open && static_cast<std::int64_t>(i - region.last - 1) <= rules.maxFailingRun &&
                       static_cast<std::int64_t>(positions[i]) - positions[region.last] <= rules.maxGap;
    if (open && !joins) close();
    if (!open) {
      region = {i, i, 0};
      open = true;
      run = longest = 0;
    }
    // The run grows only when the probe directly follows the last passing one within maxGap; any
    // skipped probe restarts it at 1.
    run = (i == region.last + 1 && static_cast<std::int64_t>(positions[i]) - positions[region.last] <= rules.maxGap)
              ? run + 1
              : 1;
    longest = std::max(longest, run);
    region.last = i;
    ++region.passing;
  }
  if (open) close();
  return regions;
}

}  // namespace korvan::tools
