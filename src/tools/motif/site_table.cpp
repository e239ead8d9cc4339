/*
 * Writes sites as COD rows: the header, then each site of each region in turn, with ids numbered
 * consecutively across regions. The score column shows the likelihood ratio back from its
 * logarithm, or the mismatch count as an integer.
 */
#include "motif/site_table.h"

#include <cmath>
#include <cstdio>

#include "formats/cod.h"

namespace korvan::tools {

std::string FormatReal(double value) {
  char text[32];
  // Example: 123.456789 prints as 123.457.
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

std::size_t WriteSites(formats::FileWriter& out, const SiteTable& table, const std::vector<Region>& regions,
                       const std::vector<std::vector<FoundSite>>& sites) {
  std::vector<std::string> columns = {"region", "motif", "site",
                                      table.score == SiteScore::kLikelihoodRatio ? "score" : "mismatches"};
  if (table.conservation) columns.push_back("conservation");
  out.Write(formats::CodHeader(columns));
  std::size_t written = 0;
  formats::CodRow row;
  std::string id, score, conservation;
  for (std::size_t r = 0; r < regions.size(); ++r) {
    for (const FoundSite& site : sites[r]) {
      // The counter runs across all regions, so ids are unique in the file and the return equals
      // the rows written.
      id = "site" + std::to_string(++written);
      // Matrix sites hold ln of the ratio, so exp restores it: 4.605 prints about 100.
      score = table.score == SiteScore::kLikelihoodRatio ? FormatReal(std::exp(site.score))
                                                          : std::to_string(static_cast<int>(site.score));
      row = {id, regions[r].chr, site.start, site.end, site.strand, {regions[r].id, table.motif, site.bases, score}};
      if (table.conservation) {
        conservation = FormatReal(site.conservation);
        // Only added when the header has the column, so each row matches the header.
        row.values.emplace_back(conservation);
      }
      formats::WriteCodRow(out, row);
    }
  }
  return written;
}

}  // namespace korvan::tools
