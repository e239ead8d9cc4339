#pragma once
// The explorations' windows: WIDTH bases side by side over every
// chromosome of the chosen genome (-g list, -l lengths), the last one cut
// at the chromosome's end, so each base is counted once.

#include <cstdint>
#include <string>
#include <vector>

#include "formats/sequence_folder.h"
#include "options.h"
#include "reads/read_bar.h"

namespace korvan::tools {

struct GenomeWindows {
  std::string listPath, lengthPath;
  std::vector<formats::Chromosome> chromosomes;
  std::int64_t width = 0;
  bool shifted = false;  // -z 1: count the reads Shift Alignment moved
};

GenomeWindows ReadGenomeWindows(const ParsedOptions& options);

// The reads of each window of CHROMOSOME. Reads past its end are left out
// and added to DROPPED; reads before its start throw.
std::vector<double> WindowReads(ReadBar& reads, const GenomeWindows& genome, const formats::Chromosome& chromosome,
                                double& dropped);

// The option lines every exploration takes besides its inputs.
std::vector<OptionSpec> GenomeWindowOptions();

}  // namespace korvan::tools
