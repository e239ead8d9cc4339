#pragma once
// What the window tools share: their size options and the check that the
// reads lie on the genome the user chose.

#include <cstdint>
#include <string>
#include <vector>

#include "formats/sequence_folder.h"
#include "options.h"
#include "reads/read_bar.h"

namespace korvan::tools {

// A whole number of at least 1; UsageError otherwise.
std::int64_t PositiveOption(const ParsedOptions& options, const std::string& name, std::int64_t fallback);
// 0 or 1; UsageError otherwise.
bool FlagOption(const ParsedOptions& options, const std::string& name);

// Every chromosome of READS must be in the genome's list (LIST_PATH names
// it in the message): reads on another genome make no sense to count.
void CheckChromosomesListed(const ReadBar& reads, const std::vector<formats::Chromosome>& genome,
                            const std::string& listPath);
// Drops the reads past the chromosome's end (shifted reads can land
// there) and returns how many went.
double DropPastChromosomeEnd(StrandReads& reads, const formats::Chromosome& chromosome);

}  // namespace korvan::tools
