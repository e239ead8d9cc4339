#pragma once
// The region tools, one file each.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/sequence_folder.h"
#include "tool.h"

namespace korvan::tools {

Tool ExtendRegionsTool();  // interval_extend
Tool RegionOverlapTool();  // interval_overlap

// The chromosome lengths of a genome folder's chrlist.txt and chrlen.txt,
// looked up by name.
class ChromosomeLengths {
 public:
  explicit ChromosomeLengths(const std::string& folder);
  // From a chromosome list and a length file given apart.
  ChromosomeLengths(const std::string& listPath, const std::string& lengthPath);
  ChromosomeLengths(const ChromosomeLengths&) = delete;  // the map views the names
  ChromosomeLengths& operator=(const ChromosomeLengths&) = delete;
  // The length of CHR; -1 for a chromosome the genome does not have.
  std::int64_t Of(std::string_view chr) const;
  const std::vector<formats::Chromosome>& chromosomes() const { return chromosomes_; }

 private:
  explicit ChromosomeLengths(std::vector<formats::Chromosome> chromosomes);

  std::vector<formats::Chromosome> chromosomes_;
  std::unordered_map<std::string_view, std::int64_t> lengths_;
};

// Counts the regions left out, saying why for the first few.
class SkippedRegions {
 public:
  void Add(std::string_view id, const std::string& why);
  // ", N regions left out" or "".
  std::string Summary() const;

 private:
  std::uint64_t count_ = 0;
};

// The names of the columns after the strand in a COD header.
std::vector<std::string> ValueColumns(const std::vector<std::string>& header);

// Why a region was left out.
std::string NotInGenome(std::string_view chr);
std::string PastChromosomeEnd(std::string_view chr, std::int64_t length);

}  // namespace korvan::tools
