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

// Where a read's break goes: its gene (nullptr when unknown) and the index
// in the strand's counts (-1 when out of range). Unknown genes and
// out-of-range breaks are reported here.
struct ReadTarget {
    Gene* gene = nullptr;
    bool forward = false;
    long long index = -1;
};
ReadTarget locateRead(GeneIndex& genes, const AlignedRead& read);
// Counts the read in its gene's total; the count slot its break goes to, or
// nullptr.
float* countTotal(const ReadTarget& target);
void countRead(GeneIndex& genes, const AlignedRead& read);

// Counts every line of an open alignment file.
void countAlignmentFile(GeneIndex& genes, std::FILE* file);

}  // namespace breakfit
