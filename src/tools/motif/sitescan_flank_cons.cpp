// sitescan_flank_cons: the mean conservation score at each offset from -W
// to +W around the centres of sites. Offsets follow the site's strand: on
// '-' they count down the chromosome, and the centre of a site of even
// length is the base right of the middle rather than left of it, so a
// site and its reverse complement line up. Bases without a score, and
// positions off the chromosome, are not counted. TXT: offset, mean score
// (NA where no site has one), the number of sites scored there.

#include <algorithm>
#include <vector>

#include "formats/cod.h"
#include "motif/motif_tools.h"
#include "motif/site_table.h"
#include "output_file.h"
#include "regions/region_tools.h"
#include "sequence/conservation_scores.h"

namespace korvan::tools {

namespace {

void Run(const ParsedOptions& options) {
  const std::int64_t flank = IntegerOption(options, "w", 0);
  if (flank < 0) throw UsageError("option -w takes a number of bases of at least 0");
  const ChromosomeLengths lengths(options.value("gd"));
  ConservationScores conservation(options.value("cd"));
  const auto width = static_cast<std::size_t>(2 * flank + 1);
  std::vector<double> sums(width);
  std::vector<std::int64_t> counts(width);
  SkippedRegions skipped;
  std::size_t used = 0;
  formats::CodReader reader(options.value("i"));
  formats::CodRow row;
  std::string scores;
  while (reader.Next(row)) {
    const std::int64_t length = lengths.Of(row.chr);
    if (length < 0) {
      skipped.Add(row.id, NotInGenome(row.chr));
      continue;
    }
    const bool minus = row.strand == '-';
    const std::int64_t centre = (row.start + row.end + (minus ? 1 : 0)) / 2;
    const std::int64_t from = std::max<std::int64_t>(1, centre - flank);
    conservation.Read(row.chr, from - 1, centre + flank - from + 1, scores);
    ++used;
    for (std::size_t k = 0; k < width; ++k) {
      // Offset k - flank; its base lies that far along the site's strand.
      const std::int64_t position = minus ? centre + flank - static_cast<std::int64_t>(k)
                                          : centre - flank + static_cast<std::int64_t>(k);
      if (position < 1 || position > length) continue;
      const auto score = static_cast<unsigned char>(scores[static_cast<std::size_t>(position - from)]);
      if (score == kNoScore) continue;
      sums[k] += score;
      ++counts[k];
    }
  }
  OutputFile out(options.value("o"));
  out.writer().Write("#offset\tmean_score\tsites\n");
  for (std::size_t k = 0; k < width; ++k) {
    out.writer().WriteInt(static_cast<std::int64_t>(k) - flank);
    out.writer().Put('\t');
    out.writer().Write(counts[k] > 0 ? FormatReal(sums[k] / static_cast<double>(counts[k])) : "NA");
    out.writer().Put('\t');
    out.writer().WriteInt(counts[k]);
    out.writer().Put('\n');
  }
  out.Commit();
  Say(std::to_string(used) + " sites, offsets -" + std::to_string(flank) + " to " + std::to_string(flank) +
      skipped.Summary());
}

}  // namespace

Tool FlankConservationTool() {
  return {"sitescan_flank_cons",
          "the mean conservation score around motif sites, offset by offset (TXT)",
          {{{"i", "FILE", "the sites (COD)", true},
            {"o", "FILE", "the output (TXT)", true},
            {"w", "BASES", "the flank W: offsets from -W to +W", true},
            {"s", "SPECIES", "the genome's species (not needed)", true},
            {"gd", "FOLDER", "the genome sequence folder", true},
            {"cd", "FOLDER", "the conservation folder (NAME.cs per chromosome)", true}}},
          Run};
}

}  // namespace korvan::tools
