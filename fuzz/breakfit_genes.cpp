// breakfit's gene FASTA: every indexed gene is found again by its name (the
// last record of a name wins) and loads a sequence with a count slot per
// break position.

#include <string>

#include "fuzz_support.h"
#include "genes.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kMaxGenesLoaded = 64;
  breakfit::GeneIndex genes;
  FUZZ_CHECK(genes.open(korvan_fuzz::WriteScratch("genes.fa", korvan_fuzz::AsText(data, size))));
  for (std::size_t i = 0; i < genes.size() && i < kMaxGenesLoaded; ++i) {
    const std::string name = genes.gene(i).name;
    breakfit::Gene* found = genes.find(name);
    FUZZ_CHECK(found != nullptr && found->name == name);
    FUZZ_CHECK(found->loaded);
    FUZZ_CHECK(found->forwardCounts.size() == found->sequence.size() + 1);
    FUZZ_CHECK(genes.countedLength(found) == static_cast<long long>(found->sequence.size()));
  }
  FUZZ_CHECK(genes.find("\x01 no such gene") == nullptr);
  return 0;
}
