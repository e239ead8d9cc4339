// Alignment file reader: counts where reads begin on each gene.
#pragma once

#include <cstdint>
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

// Counts every line of an open alignment file.
void countAlignmentFile(GeneIndex& genes, std::FILE* file);

// Where a read's break goes: its gene and the index in the strand's counts
// (-1 when out of range: counted in the gene's total only).
struct Located {
    std::size_t gene = GeneIndex::npos;
    bool forward = false;
    long long index = -1;
};

// The reader's messages, printed at once, or kept (appended to `kept`) to be
// printed later in their place in the file. Names are printed as printf's
// "%.*s" prints them: up to a NUL byte.
class Messages {
public:
    explicit Messages(std::string* kept = nullptr) : kept_(kept) {}
    void unknownGene(std::string_view name);
    void outOfRange(std::string_view name, long long where);

private:
    std::string* kept_;
};

// Counts straight into the genes' totals and float counts.
class GeneSink {
public:
    explicit GeneSink(GeneIndex& genes) : genes_(genes) {}
    void add(const Located& read)
    {
        Gene& gene = genes_.gene(read.gene);
        ++(read.forward ? gene.forwardTotal : gene.reverseTotal);
        if (read.index >= 0) ++(read.forward ? gene.forwardCounts : gene.reverseCounts)[static_cast<std::size_t>(read.index)];
    }

private:
    GeneIndex& genes_;
};

// Counts the lines of `lines` (next(std::string_view&) per line) into
// `sink`, with `genes` naming them (indexOf(name, hint), and length(gene),
// which loads a gene on first use). Messages are reported in line order, as
// they are met.
//
// Reads come in any gene order, so a read's gene record and count slot are
// nearly always cache misses. Counted at once, each miss stalled the loop
// (prefetching a few lines ahead did not help: the prefetch itself
// stalled); so the reads are queued, located, and added together, many
// misses in flight at once. Totals and counts are sums of ones (a float
// stops changing at 2^24 whatever the order), so the delay changes no value.
template <class Lines, class Genes, class Sink>
void countLines(Lines& lines, Genes& genes, Sink& sink, Messages& messages)
{
    constexpr std::size_t kQueue = 256;
    Located queue[kQueue];
    std::size_t queued = 0;
    const auto flush = [&] {
        for (std::size_t i = 0; i < queued; ++i) sink.add(queue[i]);
        queued = 0;
    };
    std::uint32_t hint = 0;
    std::string_view line;
    while (lines.next(line)) {
        // A CR LF line end is not part of the read sequence.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const AlignedRead read = parseAlignmentLine(line);
        const std::size_t gene = genes.indexOf(read.gene, hint);
        if (gene == GeneIndex::npos) {
            messages.unknownGene(read.gene);
            continue;
        }
        const long long length = genes.length(gene);
        Located located{gene, read.forward, -1};
        // A reverse read breaks where it ends, so a read starting before the
        // gene still counts when it ends inside it.
        const long long where = read.forward ? read.position : read.position + static_cast<long long>(read.sequence.size());
        if (where >= 0 && where <= length) located.index = where;
        else messages.outOfRange(read.gene, where);
        queue[queued++] = located;
        if (queued == kQueue) flush();
    }
    flush();
}

}  // namespace breakfit
