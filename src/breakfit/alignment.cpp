#include "alignment.hpp"

#include <cinttypes>
#include <cstdio>

namespace breakfit {

namespace {
// The field starting at pos, up to the next TAB; pos moves past that TAB, or
// to npos when the line ends, which leaves every later field empty. Fields
// are short, so a plain loop beats a library search here.
std::string_view nextField(std::string_view line, std::size_t& pos)
{
    if (pos == std::string_view::npos) return {};
    std::size_t tab = pos;
    while (tab < line.size() && line[tab] != '\t') ++tab;
    const std::string_view field = line.substr(pos, tab - pos);
    pos = tab < line.size() ? tab + 1 : std::string_view::npos;
    return field;
}

// The common position field, up to nine plain digits, without the general
// parser's blank, sign and overflow handling.
int positionField(std::string_view field)
{
    if (field.empty() || field.size() > 9) return leadingInt(field);
    int value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') return leadingInt(field);
        value = value * 10 + (c - '0');
    }
    return value;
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
    read.position = positionField(nextField(line, pos));  // saturates at the int range
    // The sequence is the longest field; only its length matters.
    if (pos != std::string_view::npos) {
        const std::size_t tab = line.find('\t', pos);
        read.sequence = line.substr(pos, tab == std::string_view::npos ? std::string_view::npos : tab - pos);
    }
    return read;
}

ReadTarget locateRead(GeneIndex& genes, const AlignedRead& read)
{
    Gene* gene = genes.find(read.gene);
    if (!gene) {
        std::printf("Unable to find gene data for %.*s\n", static_cast<int>(read.gene.size()), read.gene.data());
        return {};
    }
    const long long length = genes.countedLength(gene);
    ReadTarget target{gene, read.forward, -1};
    if (read.forward) {
        if (read.position >= 0 && read.position <= length) target.index = read.position;
        else outOfRange(read.gene, read.position);
        return target;
    }
    // The break is where the read ends, so a read starting before the gene
    // still counts when it ends inside it.
    const long long index = read.position + static_cast<long long>(read.sequence.size());
    if (index >= 0 && index <= length) target.index = index;
    else outOfRange(read.gene, index);
    return target;
}

float* countTotal(const ReadTarget& target)
{
    if (!target.gene) return nullptr;
    Gene& gene = *target.gene;
    ++(target.forward ? gene.forwardTotal : gene.reverseTotal);
    if (target.index < 0) return nullptr;
    return &(target.forward ? gene.forwardCounts : gene.reverseCounts)[static_cast<std::size_t>(target.index)];
}

void countRead(GeneIndex& genes, const AlignedRead& read)
{
    if (float* slot = countTotal(locateRead(genes, read))) ++*slot;
}

void countAlignmentFile(GeneIndex& genes, std::FILE* file)
{
    // Reads come in any gene order, so both the gene record and the count
    // slot of a read are usually cache misses. Each line is handled in three
    // stages a few lines apart, prefetching what the next stage needs: find
    // the gene and report errors (in line order, as they are met), then add
    // to the gene's total, then add the break. The totals and counts are sums
    // of ones, so the delay changes no value; the arrays never move while a
    // file is counted.
    constexpr std::size_t kDelay = 8;
    ReadTarget located[kDelay] = {};
    float* slots[kDelay] = {};
    std::size_t n = 0;
    LineReader reader(file, kAlignmentLineLimit);
    std::string_view line;
    const auto step = [&](const ReadTarget& next) {
        const std::size_t k = n++ % kDelay;
        if (slots[k]) ++*slots[k];
        slots[k] = countTotal(located[k]);
        if (slots[k]) __builtin_prefetch(slots[k], 1);
        located[k] = next;
        if (next.gene) __builtin_prefetch(next.gene, 1);
    };
    while (reader.next(line)) {
        // A CR LF line end is not part of the read sequence.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        step(locateRead(genes, parseAlignmentLine(line)));
    }
    for (std::size_t i = 0; i < 2 * kDelay; ++i) step({});
}

}  // namespace breakfit
