/*
 * Maps a motif over the regions of a genome folder and writes the sites as a site table. The -e
 * and conservation options are checked before the regions are read. The background is built from
 * the regions as read and extended, and table.conservation is set from whether a filter is in
 * force.
 */
#include "motif/genome_mapping.h"

#include "output_file.h"

namespace korvan::tools {

template <typename Scan>
void MapInGenome(const ParsedOptions& options, const Scan& scan, SiteTable table, bool withBackground) {
  const std::string& genome = options.value("gd");
  const ChromosomeLengths lengths(genome);
  const std::int64_t extension = IntegerOption(options, "e", 0);
  if (extension < 0) throw UsageError("option -e takes a number of bases of at least 0");
  const std::optional<ConservationFilter> filter = Conservation(options);
  SkippedRegions skipped;
  const std::vector<Region> regions = ReadRegions(options.value("i"), lengths, extension, skipped);
  const std::unique_ptr<Background> background =
      withBackground ? ChosenBackground(options, genome, regions) : nullptr;
  const auto sites = FindSites(genome, regions, background.get(), scan, filter);
  OutputFile out(options.value("o"));
  table.conservation = filter.has_value();
  const std::size_t written = WriteSites(out.writer(), table, regions, sites);
  out.Commit();
  Say(std::to_string(written) + " sites in " + std::to_string(regions.size()) + " regions" + skipped.Summary());
}

template void MapInGenome(const ParsedOptions&, const MatrixScan&, SiteTable, bool);
template void MapInGenome(const ParsedOptions&, const WordScan&, SiteTable, bool);

}  // namespace korvan::tools
