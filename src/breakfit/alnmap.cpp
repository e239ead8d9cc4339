#include "alnmap.hpp"

#include <cstdio>
#include <memory>

#include "alignment.hpp"

namespace breakfit {

namespace {
constexpr std::string_view kMapExtension = ".alnmap";
constexpr std::size_t kMapHeaderLimit = 9999;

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
    std::FILE* f = out.get();
    for (const Gene& gene : genes.genes()) {
        std::fprintf(f, ">%s", gene.name.c_str());
        if (gene.forwardTotal != 0 || gene.reverseTotal != 0) {
            for (std::size_t j = 0; j < gene.forwardCounts.size(); ++j) {
                if (j % 30 == 0) std::fputc('\n', f);
                const int forward = toInt(gene.forwardCounts[j]);
                const int reverse = toInt(gene.reverseCounts[j]);
                if (forward != 0 || reverse != 0) std::fprintf(f, "%i:%i,", forward, reverse);
                else std::fputc(',', f);
            }
        }
        std::fputc('\n', f);
    }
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
            gene = genes.lookup(cutAtLastCr(line.substr(0, kMapHeaderLimit)).substr(1));
            index = 0;
            continue;
        }
        // Pieces end at ","; text after a line's last "," is ignored.
        std::size_t start = 0;
        for (std::size_t comma = line.find(','); comma != std::string_view::npos;
             start = comma + 1, comma = line.find(',', start)) {
            addPiece(genes, gene, line.substr(start, comma - start), index++);
        }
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
        countAlignmentFile(genes, in.get());
        writeAlignmentMap(genes, mapPath);
        if (i == 1) readAlignmentMap(genes, mapPathFor(paths[0]));
    }
}

}  // namespace breakfit
