#pragma once
// Where a base lies relative to the coding genes: every base of a
// chromosome gets one class. Where classes meet (genes overlap, or one's
// exon is another's promoter) the one listed first in LocationClass wins.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "annotation/gene_table.h"

namespace korvan::tools {

// In order of precedence.
enum LocationClass {
  kCodingExon, kFivePrimeUtr, kThreePrimeUtr, kIntron,
  kUpstream1k, kUpstream5k, kUpstream10k, kDownstream10k, kIntergenic,
  kLocationClasses
};

// How far from a gene its flanks reach.
inline constexpr std::int64_t kFarthestFlank = 10000;

// The row label of each class and the order the summary lists them in,
// along the gene from far upstream to downstream.
const char* LocationClassName(LocationClass c);
inline constexpr std::array<LocationClass, kLocationClasses> kGeneOrder = {
    kUpstream10k, kUpstream5k, kUpstream1k, kFivePrimeUtr, kCodingExon,
    kIntron,      kThreePrimeUtr, kDownstream10k, kIntergenic};

// One chromosome cut into runs of one class.
class ClassMap {
 public:
  // The coding transcripts of one chromosome of LENGTH bases (non-coding
  // ones are passed over).
  ClassMap(const std::vector<const Transcript*>& transcripts, std::int64_t length);

  LocationClass At(std::int64_t position) const;
  // The number of bases of each class.
  const std::array<std::int64_t, kLocationClasses>& bases() const { return bases_; }

 private:
  std::vector<std::int64_t> starts_;  // where each run begins, ascending, from 0
  std::vector<LocationClass> classes_;
  std::array<std::int64_t, kLocationClasses> bases_{};
};

}  // namespace korvan::tools
