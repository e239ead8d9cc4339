/*
 * Holds what the region tools share: chromosome lengths looked up by name, a counter of left-out
 * regions, and the texts giving why a region was left out. ChromosomeLengths reads its list
 * through one private constructor and answers lookups from a map whose keys view the names it
 * keeps.
 */
#include "regions/region_tools.h"

namespace korvan::tools {

ChromosomeLengths::ChromosomeLengths(const std::string& folder)
    : ChromosomeLengths(formats::ReadChromosomes(folder)) {}

ChromosomeLengths::ChromosomeLengths(const std::string& listPath, const std::string& lengthPath)
    : ChromosomeLengths(formats::ReadChromosomes(listPath, lengthPath)) {}

ChromosomeLengths::ChromosomeLengths(std::vector<formats::Chromosome> chromosomes)
    : chromosomes_(std::move(chromosomes)) {
  // The keys point into chromosomes_, so the vector must not change after this loop. For a name
  // listed twice, the first length stays, since emplace leaves an existing key alone.
  for (const auto& chromosome : chromosomes_) lengths_.emplace(chromosome.name, chromosome.length);
}

std::int64_t ChromosomeLengths::Of(std::string_view chr) const {
  const auto found = lengths_.find(chr);
  return found == lengths_.end() ? -1 : found->second;
}

namespace {

// Messages for the first few only: a wrong genome would report every region.
constexpr std::uint64_t kReportedRegions = 20;

}  // namespace

void SkippedRegions::Add(std::string_view id, const std::string& why) {
  // count_ rises for every region, so Summary still gives the full total after the messages stop
  // at the twentieth.
  if (++count_ <= kReportedRegions) Say("region " + std::string(id) + " left out: " + why);
}

std::string SkippedRegions::Summary() const {
  return count_ == 0 ? "" : ", " + std::to_string(count_) + " regions left out";
}

std::vector<std::string> ValueColumns(const std::vector<std::string>& header) {
  constexpr std::size_t kRegionColumns = 5;
  if (header.size() <= kRegionColumns) return {};
  return {header.begin() + kRegionColumns, header.end()};
}

std::string NotInGenome(std::string_view chr) {
  return "chromosome " + std::string(chr) + " is not in the genome";
}

std::string PastChromosomeEnd(std::string_view chr, std::int64_t length) {
  return "it runs past the end of " + std::string(chr) + " (" + std::to_string(length) + " bases)";
}

}  // namespace korvan::tools
