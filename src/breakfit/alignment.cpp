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

void countRead(GeneIndex& genes, const AlignedRead& read)
{
    Gene* gene = genes.find(read.gene);
    if (!gene) {
        std::printf("Unable to find gene data for %.*s\n", static_cast<int>(read.gene.size()), read.gene.data());
        return;
    }
    const long long length = gene->length();
    if (read.forward) {
        ++gene->forwardTotal;
        if (read.position >= 0 && read.position <= length) ++gene->forwardCounts[read.position];
        else outOfRange(read.gene, read.position);
        return;
    }
    ++gene->reverseTotal;
    if (read.position < 0) {
        outOfRange(read.gene, read.position);
        return;
    }
    const long long index = read.position + static_cast<long long>(read.sequence.size());
    if (index <= length) ++gene->reverseCounts[index];
    else outOfRange(read.gene, index);
}

void countAlignmentFile(GeneIndex& genes, std::FILE* file)
{
    LineReader reader(file, kAlignmentLineLimit);
    std::string_view line;
    while (reader.next(line)) {
        // A CR LF line end is not part of the read sequence.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        countRead(genes, parseAlignmentLine(line));
    }
}

}  // namespace breakfit
