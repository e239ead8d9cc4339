#include "alignment.hpp"

#include <charconv>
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

// The single reader looks genes up and loads them directly.
struct DirectGenes {
    GeneIndex& index;
    std::size_t indexOf(std::string_view name, std::uint32_t& hint) const { return index.indexOf(name, hint); }
    // Loads the gene on first use.
    long long length(std::size_t gene)
    {
        Gene* record = &index.gene(gene);
        if (index.countedLength(record) < 0) index.load(*record);
        return index.countedLength(record);
    }
};
}  // namespace

AlignedRead parseAlignmentLine(std::string_view line)
{
    // The read name (unused) ends at the first blank for ERR/SRR names,
    // otherwise at the "#" after the first ":"; the fields start after the
    // TAB that follows. Names are short: plain loops, no library calls.
    const std::size_t n = line.size();
    std::size_t i = 0;
    if (n >= 3 && line[1] == 'R' && line[2] == 'R' && (line[0] == 'E' || line[0] == 'S')) {
        while (i < n && line[i] != ' ') ++i;
    } else {
        while (i < n && line[i] != ':') ++i;
        if (i < n)
            for (++i; i < n && line[i] != '#';) ++i;
    }
    while (i < n && line[i] != '\t') ++i;
    std::size_t pos = i < n ? i + 1 : std::string_view::npos;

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

void Messages::unknownGene(std::string_view name)
{
    name = name.substr(0, name.find('\0'));
    if (!kept_) {
        std::printf("Unable to find gene data for %.*s\n", static_cast<int>(name.size()), name.data());
        return;
    }
    kept_->append("Unable to find gene data for ").append(name).push_back('\n');
}

void Messages::outOfRange(std::string_view name, long long where)
{
    name = name.substr(0, name.find('\0'));
    if (!kept_) {
        std::printf("Error %.*s %lld\n", static_cast<int>(name.size()), name.data(), where);
        return;
    }
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, where).ptr;
    kept_->append("Error ").append(name).append(" ").append(digits, end).push_back('\n');
}

void countAlignmentFile(GeneIndex& genes, std::FILE* file)
{
    LineReader lines(file, kAlignmentLineLimit);
    DirectGenes names{genes};
    GeneSink sink(genes);
    Messages messages;
    countLines(lines, names, sink, messages);
}

}  // namespace breakfit
