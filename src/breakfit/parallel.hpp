// Counting an alignment file on every core: the file is read once, split at
// line ends into one part per thread, the first part counted straight into
// the genes, every other into counts of its own, added afterwards. Counts,
// totals and messages (in file order) are those of countAlignmentFile.
#pragma once

#include <cstdio>

#include "genes.hpp"

namespace breakfit {

// parts = 0: one per idle core (one for files under 32 MB, where threads
// cost more than they save, for streams of unknown size, and on a busy
// machine); one part is countAlignmentFile itself. Each part is read in
// blocks of `block` bytes; the default stays in the second-level cache.
// Tests force more parts than lines and tiny blocks, to put part boundaries
// and block ends anywhere.
void countAlignmentParallel(GeneIndex& genes, std::FILE* file, unsigned parts = 0, std::size_t block = 1 << 18);

}  // namespace breakfit
