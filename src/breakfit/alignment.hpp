// Alignment file reader: counts where reads begin on each gene.
#pragma once

#include <string>
#include <string_view>

#include "genes.hpp"

namespace breakfit {

constexpr std::size_t kAlignmentLineLimit = 9999;

struct AlignedRead {
    bool forward = false;
    std::string_view gene;
    long long position = 0;
    std::string_view sequence;
};

// Splits one alignment line into its fields; missing fields stay empty.
AlignedRead parseAlignmentLine(std::string_view line);

// Adds one read to its gene, reporting unknown genes and out-of-range breaks.
void countRead(GeneIndex& genes, const AlignedRead& read);

// Counts every line of an open alignment file.
void countAlignmentFile(GeneIndex& genes, std::FILE* file);

}  // namespace breakfit
