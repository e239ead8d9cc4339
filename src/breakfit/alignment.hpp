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
    using Slot = float;
    explicit GeneSink(GeneIndex& genes) : genes_(genes) {}
    void prefetch(std::size_t gene) { __builtin_prefetch(&genes_.gene(gene), 1); }
    Slot* total(const Located& read)
    {
        Gene& gene = genes_.gene(read.gene);
        ++(read.forward ? gene.forwardTotal : gene.reverseTotal);
        if (read.index < 0) return nullptr;
        return &(read.forward ? gene.forwardCounts : gene.reverseCounts)[static_cast<std::size_t>(read.index)];
    }
    static void add(Slot& slot) { ++slot; }

private:
    GeneIndex& genes_;
};

// Counts the lines of `lines` (next(std::string_view&) per line) into
// `sink`, with `genes` naming them (indexOf(name, hint), and length(gene),
// which loads a gene on first use).
//
// Reads come in any gene order, so both the gene record and the count slot
// of a read are usually cache misses. Each line is handled in three stages a
// few lines apart, prefetching what the next stage needs: find the gene and
// report errors (in line order, as they are met), then add to the gene's
// total, then add the break. The totals and counts are sums of ones, so the
// delay changes no value; the arrays never move while a file is counted.
template <class Lines, class Genes, class Sink>
void countLines(Lines& lines, Genes& genes, Sink& sink, Messages& messages)
{
    constexpr std::size_t kDelay = 8;
    Located located[kDelay] = {};
    typename Sink::Slot* slots[kDelay] = {};
    std::size_t n = 0;
    const auto step = [&](const Located& next) {
        const std::size_t k = n++ % kDelay;
        if (slots[k]) Sink::add(*slots[k]);
        slots[k] = located[k].gene != GeneIndex::npos ? sink.total(located[k]) : nullptr;
        if (slots[k]) __builtin_prefetch(slots[k], 1);
        located[k] = next;
        if (next.gene != GeneIndex::npos) sink.prefetch(next.gene);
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
            step({});
            continue;
        }
        const long long length = genes.length(gene);
        Located next{gene, read.forward, -1};
        // A reverse read breaks where it ends, so a read starting before the
        // gene still counts when it ends inside it.
        const long long where = read.forward ? read.position : read.position + static_cast<long long>(read.sequence.size());
        if (where >= 0 && where <= length) next.index = where;
        else messages.outOfRange(read.gene, where);
        step(next);
    }
    for (std::size_t i = 0; i < 2 * kDelay; ++i) step({});
}

}  // namespace breakfit
