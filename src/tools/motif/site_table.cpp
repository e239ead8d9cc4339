#include "motif/site_table.h"

#include <cmath>
#include <cstdio>

#include "formats/cod.h"

namespace korvan::tools {

std::string FormatReal(double value) {
  char text[32];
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
  for (std::size_t r = 0; r < regions.size(); ++r) {
    for (const FoundSite& site : sites[r]) {
      out.Write("site");
      out.WriteInt(static_cast<std::int64_t>(++written));
      out.Put('\t');
      out.Write(regions[r].chr);
      out.Put('\t');
      out.WriteInt(site.start);
      out.Put('\t');
      out.WriteInt(site.end);
      out.Put('\t');
      out.Put(site.strand);
      for (const std::string& value :
           {regions[r].id, table.motif, site.bases,
            table.score == SiteScore::kLikelihoodRatio ? FormatReal(std::exp(site.score))
                                                       : std::to_string(static_cast<int>(site.score))}) {
        out.Put('\t');
        out.Write(value);
      }
      if (table.conservation) {
        out.Put('\t');
        out.Write(FormatReal(site.conservation));
      }
      out.Put('\n');
    }
  }
  return written;
}

}  // namespace korvan::tools
