#include "alnmap.hpp"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>

#include "alignment.hpp"
#include "parallel.hpp"

namespace breakfit {

namespace {
constexpr std::string_view kMapExtension = ".alnmap";
constexpr std::size_t kMapHeaderLimit = 9999;
constexpr std::size_t kWriteBlock = 1 << 18;

// One "F[:R]" piece of a map line at position index of gene.
void addPiece(GeneIndex& genes, Gene* gene, std::string_view piece, std::size_t index)
{
    if (!gene || piece.empty()) return;
    if (!gene->loaded) genes.load(*gene);
    if (index >= gene->forwardCounts.size()) return;  // beyond the gene's end
    const int forward = leadingInt(piece);
    gene->forwardCounts[index] += static_cast<float>(forward);
    gene->forwardTotal += forward;
    const std::size_t colon = piece.find(':');
    if (colon != std::string_view::npos) {
        const int reverse = leadingInt(piece.substr(colon + 1));
        gene->reverseCounts[index] += static_cast<float>(reverse);
        gene->reverseTotal += reverse;
    }
}

// Up to nine digits at p (so no overflow); the end of them, or nullptr when
// there are none or too many.
const char* shortNumber(const char* p, const char* end, int& value)
{
    const char* start = p;
    value = 0;
    // A tenth digit is only looked at, never added: it makes the number too long.
    for (; p < end && *p >= '0' && *p <= '9' && p - start < 10; ++p)
        if (p - start < 9) value = value * 10 + (*p - '0');
    return p == start || p - start > 9 ? nullptr : p;
}

// The map writer's own forms, ",", "F:R," and "F,", are taken directly; any
// other piece goes through addPiece.
void addMapLine(GeneIndex& genes, Gene& gene, std::string_view line, std::size_t& index)
{
    const char* p = line.data();
    const char* const end = p + line.size();
    while (p < end) {
        if (*p == ',') {
            ++p, ++index;
            continue;
        }
        int forward = 0, reverse = 0;
        const char* q = nullptr;
        bool colon = false;
        // Most pieces are one digit each way, "F:R,": one test of four bytes.
        if (end - p >= 4 && p[1] == ':' && p[3] == ',' && static_cast<unsigned>(p[0] - '0') < 10 &&
            static_cast<unsigned>(p[2] - '0') < 10) {
            forward = p[0] - '0';
            reverse = p[2] - '0';
            colon = true;
            q = p + 3;
        } else {
            q = shortNumber(p, end, forward);
        }
        if (!colon && q && q < end && *q == ':') {
            colon = true;
            q = shortNumber(q + 1, end, reverse);
        }
        if (q && q < end && *q == ',') {
            if (!gene.loaded) genes.load(gene);
            if (index < gene.forwardCounts.size()) {
                gene.forwardCounts[index] += static_cast<float>(forward);
                gene.forwardTotal += forward;
                if (colon) {
                    gene.reverseCounts[index] += static_cast<float>(reverse);
                    gene.reverseTotal += reverse;
                }
            }
            p = q + 1, ++index;
            continue;
        }
        // Pieces end at ","; text after a line's last "," is ignored.
        const void* comma = std::memchr(p, ',', static_cast<std::size_t>(end - p));
        if (!comma) return;
        const char* const pieceEnd = static_cast<const char*>(comma);
        addPiece(genes, &gene, std::string_view(p, static_cast<std::size_t>(pieceEnd - p)), index++);
        p = pieceEnd + 1;
    }
}

std::string_view mapHeaderName(std::string_view line)
{
    return cutAtLastCr(line.substr(0, kMapHeaderLimit)).substr(1);
}

}  // namespace

std::string mapPathFor(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    if (dot != std::string::npos && std::string_view(path).substr(dot) == kMapExtension) return path;
    return path + std::string(kMapExtension);
}

bool writeAlignmentMap(const GeneIndex& genes, const std::string& path)
{
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(path.c_str(), "wb"));
    if (!out) {
        std::printf("Failed to open %s\n", path.c_str());
        return false;
    }
    // Formatted by hand into one buffer (as "%i:%i," would print them):
    // a map holds millions of pieces, and a printf call each was a sixth of
    // a whole counting run.
    std::string text;
    const auto flush = [&] {
        std::fwrite(text.data(), 1, text.size(), out.get());
        text.clear();
    };
    const auto number = [&](int value) {
        char digits[16];
        text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    };
    for (const Gene& gene : genes.genes()) {
        text.push_back('>');
        text.append(gene.name.c_str());  // up to a NUL, as "%s" prints it
        if (gene.forwardTotal != 0 || gene.reverseTotal != 0) {
            for (std::size_t j = 0; j < gene.forwardCounts.size(); ++j) {
                if (j % 30 == 0) text.push_back('\n');
                const int forward = toInt(gene.forwardCounts[j]);
                const int reverse = toInt(gene.reverseCounts[j]);
                if (forward != 0 || reverse != 0) {
                    number(forward);
                    text.push_back(':');
                    number(reverse);
                }
                text.push_back(',');
            }
        }
        text.push_back('\n');
        if (text.size() >= kWriteBlock) flush();
    }
    flush();
    return true;
}

bool readAlignmentMap(GeneIndex& genes, const std::string& path)
{
    std::unique_ptr<std::FILE, FileCloser> in(std::fopen(path.c_str(), "rb"));
    if (!in) return false;
    const int first = std::fgetc(in.get());
    if (first != '>') return true;
    std::ungetc(first, in.get());

    LineReader reader(in.get());
    std::string_view line;
    Gene* gene = nullptr;
    std::size_t index = 0;
    while (reader.next(line)) {
        if (startsWith(line, ">")) {
            gene = genes.lookup(mapHeaderName(line));
            index = 0;
            continue;
        }
        if (gene) addMapLine(genes, *gene, line, index);
    }
    return true;
}

void loadBreaks(GeneIndex& genes, const std::vector<std::string>& paths)
{
    for (std::size_t i = 0; i < paths.size() && i < 2; ++i) {
        const std::string mapPath = mapPathFor(paths[i]);
        if (readAlignmentMap(genes, mapPath)) continue;

        std::unique_ptr<std::FILE, FileCloser> in(std::fopen(paths[i].c_str(), "rb"));
        if (!in) {
            std::printf("Unable to open %s\nFailed to open alignment file\n", paths[i].c_str());
            return;
        }
        // Each map holds its own file's counts only; the first file's map is
        // added back afterwards to form the sum.
        if (i == 1) genes.clearCounts();
        countAlignmentParallel(genes, in.get());
        writeAlignmentMap(genes, mapPath);
        if (i == 1) readAlignmentMap(genes, mapPathFor(paths[0]));
    }
}

}  // namespace breakfit
