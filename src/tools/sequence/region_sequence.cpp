/*
 * Serves the two sequence-fetching tools: the -r rule, their option specs, region bases and record
 * names. FetchEach reads regions in file order and asks Fetch for each one's bases. Failures go
 * with their reasons to SkippedRegions, the rest to the caller's write callback. Fetch checks
 * chromosome and end against the folder's lengths before opening that chromosome's sequence file,
 * which it keeps for later regions.
 */
#include "sequence/region_sequence.h"

#include <algorithm>
#include <array>
#include <utility>

namespace korvan::tools {

namespace {

// Files held open at once; a genome of many scaffolds reopens them.
constexpr std::size_t kOpenFiles = 64;

// Swaps A with T, C with G, a with t and c with g, and maps every other byte to itself. N stays N
// and case is kept.
constexpr std::array<char, 256> ComplementTable() {
  std::array<char, 256> table{};
  for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = static_cast<char>(c);
  for (const auto& [x, y] : {std::pair{'A', 'T'}, {'C', 'G'}, {'a', 't'}, {'c', 'g'}}) {
    table[static_cast<unsigned char>(x)] = y;
    table[static_cast<unsigned char>(y)] = x;
  }
  return table;
}
constexpr auto kComplement = ComplementTable();

}  // namespace

bool ReadsByStrand(const ParsedOptions& options) {
  const std::string& rule = options.value("r");
  if (rule == kByAssembly) return false;
  if (rule == kByRegionStrand) return true;
  // Any other value, empty included, is a usage error.
  throw UsageError("option -r takes " + std::string(kByAssembly) + " or " + kByRegionStrand);
}

OptionSpec SequenceFolderOption() { return {"d", "FOLDER", "the genome sequence folder", true}; }
OptionSpec SpeciesOption() { return {"s", "SPECIES", "the genome's species (not needed)", true}; }
OptionSpec RegionsOption() { return {"i", "FILE", "the COD regions", true}; }
OptionSpec StrandRuleOption() {
  return {"r", "RULE", "assemblybase: always '+'; genebase: '-' regions reverse-complemented", true};
}

std::uint64_t FetchEach(const std::string& regions, RegionSequences& genome, bool byStrand,
                        SkippedRegions& skipped,
                        const std::function<void(const formats::CodRow&, const std::string&)>& write) {
  formats::CodReader reader(regions);
  formats::CodRow row;
  std::string bases, why;
  std::uint64_t written = 0;
  while (reader.Next(row)) {
    if (!genome.Fetch(row, byStrand, bases, why)) {
      skipped.Add(row.id, why);
      continue;
    }
    write(row, bases);
    ++written;
  }
  return written;
}

RegionSequences::RegionSequences(std::string folder) : folder_(std::move(folder)), lengths_(folder_) {}

bool RegionSequences::Fetch(const formats::CodRow& row, bool byStrand, std::string& out, std::string& why) {
  const std::int64_t length = lengths_.Of(row.chr);
  if (length < 0) {
    why = NotInGenome(row.chr);
    return false;
  }
  // Coordinates are 1-based and inclusive: on a 1000-base chromosome, end 1000 is allowed and end
  // 1001 is left out.
  if (row.end > length) {
    why = PastChromosomeEnd(row.chr, length);
    return false;
  }
  auto found = open_.find(row.chr);
  if (found == open_.end()) {
    // At the limit the whole map is dropped, not one entry, so later regions reopen their files.
    if (open_.size() == kOpenFiles) open_.clear();
    found = open_.emplace(std::string(row.chr), std::make_unique<formats::SequenceFile>(
                                                    folder_, formats::Chromosome{std::string(row.chr), length}))
                .first;
  }
  // Start 101 and end 110 read 10 bases from 0-based offset 100.
  found->second->Read(row.start - 1, row.end - row.start + 1, out);
  if (byStrand && row.strand == '-') ReverseComplement(out);
  return true;
}

std::string RegionName(const formats::CodRow& row, bool byStrand) {
  // Under assemblybase a '-' region is named '+', since that is the strand read.
  const char strand = byStrand && row.strand == '-' ? '-' : '+';
  return "|" + std::string(row.chr) + ":" + std::to_string(row.start) + "-" + std::to_string(row.end) + "(" +
         strand + ")";
}

void ReverseComplement(std::string& bases) {
  std::reverse(bases.begin(), bases.end());
  for (char& base : bases) base = kComplement[static_cast<unsigned char>(base)];
}

}  // namespace korvan::tools
