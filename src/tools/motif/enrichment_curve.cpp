/*
 * Splits the positive regions, in list order, into consecutive tiers of -s regions and compares
 * each tier's sites against all the negatives. Every row is written with the shared comparison
 * columns. The negatives are summed once and the same counts are reused for every tier. One scan
 * over all regions supplies every count.
 */
#include "motif/enrichment_curve.h"

#include <algorithm>

#include "output_file.h"

namespace korvan::tools {

std::vector<OptionSpec> CurveOptions() {
  return {PositiveOption(), NegativeOption(), {"s", "N", "the number of regions in a tier", true}};
}

template <typename Scan>
void WriteCurve(const ParsedOptions& options, const Scan& scan, bool withBackground) {
  const std::int64_t tier = IntegerOption(options, "s", 0);
  // A tier size of 0 would never advance the tier loop, and a negative size would wrap when cast
  // below, so both are refused here.
  if (tier < 1) throw UsageError("option -s takes a tier size of at least 1");
  EnrichmentRegions regions;
  ReadEnrichmentRegions(options, regions);
  // Without a background the scan receives nullptr.
  const auto background = withBackground ? ChosenBackground(options, regions.genome, regions.all) : nullptr;
  const std::vector<std::size_t> sites = SitesPerRegion(regions, background.get(), scan, Conservation(options));
  SiteCounts negative;
  for (std::size_t i = regions.positives; i < regions.all.size(); ++i) negative.Add(regions.all[i].length(), sites[i]);
  OutputFile out(options.value("o"));
  out.writer().Write("#tier\tfirst\tlast\t" + ComparisonHeader() + "\n");
  const auto size = static_cast<std::size_t>(tier);
  for (std::size_t first = 0; first < regions.positives; first += size) {
    // The last tier may be short. With 250 positives and tiers of 100, the tiers are [0, 100),
    // [100, 200) and [200, 250).
    const std::size_t last = std::min(first + size, regions.positives);
    SiteCounts positive;
    for (std::size_t i = first; i < last; ++i) positive.Add(regions.all[i].length(), sites[i]);
    // The columns are the 1-based tier number, the 1-based first region, and last. last is an
    // exclusive 0-based index, which equals the 1-based number of the tier's final region, so the
    // rows read 1–100, 101–200, 201–250.
    out.writer().Write(std::to_string(first / size + 1) + "\t" + std::to_string(first + 1) + "\t" +
                       std::to_string(last));
    WriteComparison(out.writer(), positive, negative);
  }
  out.Commit();
  // Rounding-up division gives the tier count: (250 + 99) / 100 = 3.
  Say(std::to_string((regions.positives + size - 1) / size) + " tiers of " + std::to_string(regions.positives) +
      " positive regions against " + std::to_string(regions.all.size() - regions.positives) + " negative" +
      regions.skipped.Summary());
}

// The template is instantiated only for the two scan types.
template void WriteCurve(const ParsedOptions&, const MatrixScan&, bool);
template void WriteCurve(const ParsedOptions&, const WordScan&, bool);

}  // namespace korvan::tools
