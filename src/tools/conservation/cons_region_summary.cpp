// cons_region_summary: the conservation scores of every COD region.
//
// Added columns, over the region's bases that have a score (0 to 100, the
// conservation folder's scale): mean (three decimals), max, scored (the
// number of such bases) and above_cutoff, the fraction of them scoring at
// least -c (four decimals). NA for a region without a scored base (a gap
// in the scores, a chromosome without a score file, a region past the
// chromosome's end). -gd, the database folder, is taken and not needed:
// the conservation folder (-cd) holds all.

#include <cstdio>

#include "conservation/conservation_tools.h"
#include "output_file.h"
#include "regions/annotated_regions.h"
#include "sequence/conservation_scores.h"

namespace korvan::tools {

namespace {

std::string Fixed(double value, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

void Run(const ParsedOptions& options) {
  const double cutoff = RealOption(options, "c", 0);
  ConservationScores conservation(options.value("cd"));
  OutputFile output(options.value("o"));
  std::string scores;
  std::uint64_t scoredRegions = 0;
  const std::uint64_t written = AnnotateRegions(
      options.value("i"), output, {"mean", "max", "scored", "above_cutoff"},
      [&](const formats::CodRow& row, std::vector<std::string>& values) {
        conservation.Read(row.chr, row.start - 1, row.end - row.start + 1, scores);
        std::int64_t scored = 0, sum = 0, above = 0;
        int top = 0;
        for (const char c : scores) {
          const auto score = static_cast<unsigned char>(c);
          if (score == kNoScore) continue;
          ++scored;
          sum += score;
          top = std::max<int>(top, score);
          if (score >= cutoff) ++above;
        }
        if (scored == 0) {
          values[2] = "0";
          return;
        }
        const auto n = static_cast<double>(scored);
        values = {Fixed(static_cast<double>(sum) / n, 3), std::to_string(top), std::to_string(scored),
                  Fixed(static_cast<double>(above) / n, 4)};
        ++scoredRegions;
      });
  output.Commit();
  Say(std::to_string(written) + " regions written, " + std::to_string(scoredRegions) + " with scores");
}

}  // namespace

Tool ConservationSummaryTool() {
  return {"cons_region_summary", "the mean, maximum and share above a cut-off of conservation in COD regions",
          {{{"gd", "FOLDER", "the genome database folder (not needed)", true},
            {"i", "FILE", "the COD regions", true},
            {"o", "FILE", "the COD file to write", true},
            {"c", "SCORE", "the cut-off, 0 to 100", true},
            {"cd", "FOLDER", "the conservation folder (NAME.cs per chromosome)", true}}},
          Run};
}

}  // namespace korvan::tools
