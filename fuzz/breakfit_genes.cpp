// breakfit's gene FASTA: every indexed gene is found again by its name (the
// last record of a name wins) and loads a sequence with a count slot per
// break position.

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "genes.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kMaxGenesLoaded = 64;
  breakfit::GeneIndex genes;
  FUZZ_CHECK(genes.open(korvan_fuzz::WriteScratch("genes.fa", korvan_fuzz::AsText(data, size))));
  for (std::size_t i = 0; i < genes.size() && i < kMaxGenesLoaded; ++i) {
    const std::string name = genes.gene(i).name;
    const std::size_t index = genes.indexOf(name);
    FUZZ_CHECK(index != breakfit::GeneIndex::npos && genes.gene(index).name == name);
    // The readers' lookup, which tries its last answer first, finds the same.
    std::uint32_t hint = 0;
    FUZZ_CHECK(genes.indexOf(name, hint) == index && genes.indexOf(name, hint) == index);
    breakfit::Gene* found = &genes.gene(index);
    if (!found->loaded) genes.load(*found);
    FUZZ_CHECK(found->loaded);
    FUZZ_CHECK(found->forwardCounts.size() == found->sequence.size() + 1);
    FUZZ_CHECK(genes.countedLength(found) == static_cast<long long>(found->sequence.size()));
  }
  FUZZ_CHECK(genes.indexOf("\x01 no such gene") == breakfit::GeneIndex::npos);
  return 0;
}
