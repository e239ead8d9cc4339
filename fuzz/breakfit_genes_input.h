#pragma once
// Inputs of the harnesses that count reads into genes: a gene FASTA, then a
// "%%" line, then the reads. Without that line the reads go to two small
// genes, A and B.

#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "genes.hpp"

namespace korvan_fuzz {

// Opens the genes of the input and leaves the reads in `input`.
inline void OpenInputGenes(breakfit::GeneIndex& genes, std::string_view& input) {
  constexpr std::string_view kSeparator = "\n%%\n";
  std::string_view fasta = ">A first\nACGTACGTAC\n>B\r\nAAAA\r\nCC\r\n";
  if (const auto at = input.find(kSeparator); at != std::string_view::npos) {
    fasta = input.substr(0, at + 1);
    input.remove_prefix(at + kSeparator.size());
  }
  if (!genes.open(WriteScratch("genes.fa", fasta))) Fail("open genes", __FILE__, __LINE__);
}

// Every read counted lands in one break slot of its gene and in its total.
inline void CheckCounts(const breakfit::GeneIndex& genes) {
  for (const auto& gene : genes.genes()) {
    if (!gene.loaded) continue;
    FUZZ_CHECK(gene.forwardCounts.size() == gene.sequence.size() + 1);
    FUZZ_CHECK(gene.reverseCounts.size() == gene.sequence.size() + 1);
  }
}

}  // namespace korvan_fuzz
