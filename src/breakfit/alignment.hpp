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

// Counts one read in its gene's total and returns the count slot its break
// goes to, or nullptr after reporting an unknown gene or an out-of-range break.
float* resolveRead(GeneIndex& genes, const AlignedRead& read);
void countRead(GeneIndex& genes, const AlignedRead& read);

// Counts every line of an open alignment file.
void countAlignmentFile(GeneIndex& genes, std::FILE* file);

}  // namespace breakfit
