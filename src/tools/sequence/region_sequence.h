#pragma once
// What the two Get Sequence tools share: the options, the regions' bases
// read from the sequence folder by offset, the strand rule and the names
// of the records.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "formats/cod.h"
#include "formats/sequence_folder.h"
#include "regions/region_tools.h"
#include "tool.h"

namespace korvan::tools {

inline constexpr const char* kByAssembly = "assemblybase";
inline constexpr const char* kByRegionStrand = "genebase";

// -r assemblybase|genebase: true when a '-' region is read reverse-complemented.
bool ReadsByStrand(const ParsedOptions& options);

// The options both tools take: -d FOLDER, -s SPECIES, -i FILE, -r RULE.
OptionSpec SequenceFolderOption();
OptionSpec SpeciesOption();
OptionSpec RegionsOption();
OptionSpec StrandRuleOption();

// The regions' bases, from NAME.sq files opened as they are needed.
class RegionSequences {
 public:
  explicit RegionSequences(std::string folder);
  // The bases of ROW (its strand when BYSTRAND, else '+') into OUT; false
  // with WHY when the region is on a chromosome the folder lacks or runs
  // past its end.
  bool Fetch(const formats::CodRow& row, bool byStrand, std::string& out, std::string& why);
  const ChromosomeLengths& lengths() const { return lengths_; }

 private:
  std::string folder_;
  ChromosomeLengths lengths_;
  std::map<std::string, std::unique_ptr<formats::SequenceFile>, std::less<>> open_;
};

// Calls WRITE(row, bases) for each region of the COD file REGIONS that
// GENOME holds, in order, and reports the others by id into SKIPPED; the
// number of regions written.
std::uint64_t FetchEach(const std::string& regions, RegionSequences& genome, bool byStrand,
                        SkippedRegions& skipped,
                        const std::function<void(const formats::CodRow&, const std::string&)>& write);

// "|chr:start-end(strand)", the strand being the one read.
std::string RegionName(const formats::CodRow& row, bool byStrand);

// In place: the other strand, read 5' to 3'; case is kept.
void ReverseComplement(std::string& bases);

}  // namespace korvan::tools
