#include "alignment.hpp"

#include <cinttypes>
#include <cstdio>

namespace breakfit {

namespace {
// The field starting at pos, up to the next TAB; pos moves past that TAB, or
// to npos when the line ends, which leaves every later field empty.
std::string_view nextField(std::string_view line, std::size_t& pos)
{
    if (pos == std::string_view::npos) return {};
    const std::size_t tab = line.find('\t', pos);
    const std::string_view field = line.substr(pos, tab == std::string_view::npos ? std::string_view::npos : tab - pos);
    pos = tab == std::string_view::npos ? tab : tab + 1;
    return field;
}

void outOfRange(std::string_view name, long long where)
{
    std::printf("Error %.*s %lld\n", static_cast<int>(name.size()), name.data(), where);
}
}  // namespace

AlignedRead parseAlignmentLine(std::string_view line)
{
    // The read name (unused) ends at the first blank for ERR/SRR names,
    // otherwise at the "#" after the first ":".
    std::size_t pos;
    if (startsWith(line, "ERR") || startsWith(line, "SRR")) {
        pos = line.find(' ');
    } else {
        pos = line.find(':');
        if (pos != std::string_view::npos) pos = line.find('#', pos + 1);
    }
    if (pos != std::string_view::npos) pos = line.find('\t', pos);
    if (pos != std::string_view::npos) ++pos;

    AlignedRead read;
    read.forward = nextField(line, pos) == "+";
    read.gene = nextField(line, pos);
    read.position = leadingInt(nextField(line, pos));  // saturates at the int range
    read.sequence = nextField(line, pos);
    return read;
}

float* resolveRead(GeneIndex& genes, const AlignedRead& read)
{
    Gene* gene = genes.find(read.gene);
    if (!gene) {
        std::printf("Unable to find gene data for %.*s\n", static_cast<int>(read.gene.size()), read.gene.data());
        return nullptr;
    }
    const long long length = gene->length();
    if (read.forward) {
        ++gene->forwardTotal;
        if (read.position >= 0 && read.position <= length) return &gene->forwardCounts[read.position];
        outOfRange(read.gene, read.position);
        return nullptr;
    }
    ++gene->reverseTotal;
    if (read.position < 0) {
        outOfRange(read.gene, read.position);
        return nullptr;
    }
    const long long index = read.position + static_cast<long long>(read.sequence.size());
    if (index <= length) return &gene->reverseCounts[index];
    outOfRange(read.gene, index);
    return nullptr;
}

void countRead(GeneIndex& genes, const AlignedRead& read)
{
    if (float* slot = resolveRead(genes, read)) ++*slot;
}

void countAlignmentFile(GeneIndex& genes, std::FILE* file)
{
    // Count slots are scattered over all genes, so each increment is a cache
    // miss; it is applied a few lines later, after a prefetch, to overlap the
    // misses with parsing. The arrays never move while a file is counted.
    constexpr std::size_t kDelay = 16;
    float* pending[kDelay] = {};
    std::size_t n = 0;
    LineReader reader(file, kAlignmentLineLimit);
    std::string_view line;
    while (reader.next(line)) {
        // A CR LF line end is not part of the read sequence.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        float* slot = resolveRead(genes, parseAlignmentLine(line));
        if (slot) __builtin_prefetch(slot, 1);
        float*& due = pending[n++ % kDelay];
        if (due) ++*due;
        due = slot;
    }
    for (float* slot : pending)
        if (slot) ++*slot;
}

}  // namespace breakfit
