/*
 * Compares each listed motif's sites in all positive regions with its sites in all negative
 * regions, and writes one line per motif. The regions, the background and the conservation filter
 * are read once and shared by every motif's scan; only the scan changes from line to line. The
 * output file is committed after the last motif is written.
 */
#include "motif/enrichment_levels.h"

#include "output_file.h"

namespace korvan::tools {

std::vector<OptionSpec> LevelOptions(const char* listKind) {
  return {{"mr", "LIST", listKind, true}, PositiveOption(), NegativeOption()};
}

template <typename Scan>
void WriteLevels(const ParsedOptions& options, const std::vector<NamedScan<Scan>>& scans, bool withBackground) {
  EnrichmentRegions regions;
  ReadEnrichmentRegions(options, regions);
  const auto background = withBackground ? ChosenBackground(options, regions.genome, regions.all) : nullptr;
  const std::optional<ConservationFilter> filter = Conservation(options);
  OutputFile out(options.value("o"));
  out.writer().Write("#motif\tthreshold\t" + ComparisonHeader() + "\n");
  for (const auto& named : scans) {
    const std::vector<std::size_t> sites = SitesPerRegion(regions, background.get(), named.scan, filter);
    SiteCounts positive, negative;
    // Positive regions come first in regions.all, so an index below regions.positives counts
    // toward the positives. Each region adds its length and its number of sites.
    for (std::size_t i = 0; i < regions.all.size(); ++i) {
      (i < regions.positives ? positive : negative).Add(regions.all[i].length(), sites[i]);
    }
    out.writer().Write(named.name + "\t" + named.threshold);
    WriteComparison(out.writer(), positive, negative);
  }
  out.Commit();
  Say(std::to_string(scans.size()) + " motifs in " + std::to_string(regions.positives) + " positive and " +
      std::to_string(regions.all.size() - regions.positives) + " negative regions" + regions.skipped.Summary());
}

template void WriteLevels(const ParsedOptions&, const std::vector<NamedScan<MatrixScan>>&, bool);
template void WriteLevels(const ParsedOptions&, const std::vector<NamedScan<WordScan>>&, bool);

}  // namespace korvan::tools
