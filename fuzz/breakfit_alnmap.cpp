// breakfit's ".alnmap" reader: the break counts a map file holds, read into
// the genes.

#include <string>

#include "alnmap.hpp"
#include "breakfit_genes_input.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = korvan_fuzz::AsText(data, size);
  breakfit::GeneIndex genes;
  korvan_fuzz::OpenInputGenes(genes, input);
  breakfit::readAlignmentMap(genes, korvan_fuzz::WriteScratch("r.aln.alnmap", input));
  korvan_fuzz::CheckCounts(genes);
  return 0;
}
