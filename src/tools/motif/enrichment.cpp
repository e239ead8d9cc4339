/*
 * Counts motif sites in positive regions against negative ones and writes the comparison columns.
 * ReadEnrichmentRegions must run first: it puts positives then negatives into one list, and
 * SitesPerRegion scans that list in one pass and returns one count per entry. Callers then split
 * the counts at positives, sum each side into SiteCounts, and pass both to WriteComparison.
 * WriteComparison derives the fold and p-value from those sums alone.
 */
#include "motif/enrichment.h"

#include <cmath>

#include "motif/site_table.h"
#include "peaks/binomial_test.h"

namespace korvan::tools {

namespace {

constexpr const char* kMissing = "NA";

// With no bases the rate is 0 rather than a division by zero. Otherwise 30 sites in 12000 bases
// give 2.5.
double PerKb(std::int64_t count, std::int64_t bases) {
  return bases > 0 ? 1000.0 * static_cast<double>(count) / static_cast<double>(bases) : 0;
}

// With an empty whole the fraction is 0.
double Fraction(std::int64_t part, std::int64_t whole) {
  return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : 0;
}

// Writes six columns, each preceded by a tab, in the order ComparisonHeader names them for one
// set. The caller's own columns must therefore end without a trailing tab.
void WriteCounts(formats::FileWriter& out, const SiteCounts& counts) {
  for (const std::int64_t value : {counts.regions, counts.bases, counts.sites}) {
    out.Put('\t');
    out.WriteInt(value);
  }
  out.Put('\t');
  out.Write(FormatReal(PerKb(counts.sites, counts.bases)));
  out.Put('\t');
  out.WriteInt(counts.withSite);
  out.Put('\t');
  out.Write(FormatReal(Fraction(counts.withSite, counts.regions)));
}

}  // namespace

void ReadEnrichmentRegions(const ParsedOptions& options, EnrichmentRegions& regions) {
  regions.genome = options.value("gd");
  const ChromosomeLengths lengths(regions.genome);
  const std::int64_t extension = IntegerOption(options, "e", 0);
  if (extension < 0) throw UsageError("option -e takes a number of bases of at least 0");
  regions.all = ReadRegions(options.value("i"), lengths, extension, regions.skipped);
  // The positive count is taken before the negatives are appended. Indices below it are positives,
  // and the rest are negatives.
  regions.positives = regions.all.size();
  // The negatives get the same extension, and their skipped regions are counted in the same tally.
  const std::vector<Region> negatives = ReadRegions(options.value("n"), lengths, extension, regions.skipped);
  regions.all.insert(regions.all.end(), negatives.begin(), negatives.end());
}

template <typename Scan>
std::vector<std::size_t> SitesPerRegion(const EnrichmentRegions& regions, const Background* background,
                                        const Scan& scan, const std::optional<ConservationFilter>& filter) {
  const auto sites = FindSites(regions.genome, regions.all, background, scan, filter);
  std::vector<std::size_t> counts;
  counts.reserve(sites.size());
  // Only the number of sites per region is kept, in the same order as regions.all.
  for (const auto& found : sites) counts.push_back(found.size());
  return counts;
}

// The template is instantiated only for matrix scans and word scans.
template std::vector<std::size_t> SitesPerRegion(const EnrichmentRegions&, const Background*, const MatrixScan&,
                                                 const std::optional<ConservationFilter>&);
template std::vector<std::size_t> SitesPerRegion(const EnrichmentRegions&, const Background*, const WordScan&,
                                                 const std::optional<ConservationFilter>&);

std::string ComparisonHeader() {
  return "regions\tbases\tsites\tsites_per_kb\tregions_with_site\tfraction_with_site\t"
         "neg_regions\tneg_bases\tneg_sites\tneg_sites_per_kb\tneg_regions_with_site\tneg_fraction_with_site\t"
         "fold\tp_value";
}

void WriteComparison(formats::FileWriter& out, const SiteCounts& positive, const SiteCounts& negative) {
  WriteCounts(out, positive);
  WriteCounts(out, negative);
  out.Put('\t');
  const double negativeRate = PerKb(negative.sites, negative.bases);
  // The fold is written as NA whenever the negatives' rate is 0, whether because they have no
  // sites or no bases.
  out.Write(negativeRate > 0 ? FormatReal(PerKb(positive.sites, positive.bases) / negativeRate) : kMissing);
  out.Put('\t');
  const auto all = static_cast<double>(positive.sites + negative.sites);
  // The positives' share of all bases. For example, 20000 positive and 80000 negative bases give
  // 0.2.
  const double share = Fraction(positive.bases, positive.bases + negative.bases);
  // The score is written below as 10^-score, so a score of 0 gives a p-value of 1. That is the
  // case with no sites at all, or with no negative bases (share 1). For example, 30 positive sites
  // out of 40 at share 0.2 is tested as the upper tail of Bin(40, 0.2) at 30.
  const double score = all > 0 && share < 1 ? UpperTailScore(static_cast<double>(positive.sites), all, share) : 0;
  out.Write(FormatReal(std::pow(10.0, -score)));
  out.Put('\n');
}

}  // namespace korvan::tools
