/*
 * Writes breakfit's result files through stdio handles held by unique_ptr with FileCloser, so each
 * file closes when its handle goes out of scope. createDirectionFiles truncates the per-direction
 * files and writes their headers. appendPositionRows and appendPeaks then reopen those files in
 * append mode for each gene, so the headers lead only if creation ran first. writeGeneTable and
 * writeSummary create their file whole in one call and print a message when they cannot. The
 * append writers skip silently in the same case.
 */
#include "outputs.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace breakfit {

namespace {
using File = std::unique_ptr<std::FILE, FileCloser>;

// A failed fopen yields an empty File, which callers test before writing.
File openFile(const std::string& path, const char* mode) { return File(std::fopen(path.c_str(), mode)); }

// Tables report a file they cannot create and are skipped.
File createReported(const std::string& path)
{
    File f = openFile(path, "wb");
    if (!f) std::printf("Failed to open %s\n", path.c_str());
    return f;
}

// What "%f," prints. The count tables hold hundreds of thousands of whole
// numbers, and printf's float formatting of each was a tenth of a counting
// run; a whole number prints as its digits and ".000000" (not -0: its sign).
void writeFixed(std::FILE* f, double value)
{
    // The value must be whole, below 1e15 in magnitude so the long long holds it exactly, and not
    // negative zero, whose sign the integer would lose. For example, 42.0 becomes "42.000000,".
    if (value == std::trunc(value) && std::fabs(value) < 1e15 && !(value == 0.0 && std::signbit(value))) {
        char text[32];
        // A value under 1e15 takes at most 16 characters with its sign, so the 20-character limit
        // holds. The 8-byte suffix then ends within the 32-byte buffer, and fwrite needs no
        // terminator.
        char* const end = std::to_chars(text, text + 20, static_cast<long long>(value)).ptr;
        std::memcpy(end, ".000000,", 8);
        std::fwrite(text, 1, static_cast<std::size_t>(end + 8 - text), f);
        return;
    }
    // Fractions, large values, NaN and negative zero go through printf itself.
    std::fprintf(f, "%f,", value);
}
}  // namespace

void createDirectionFiles(const std::string& readsBreaks, const std::string& peaksFasta, const std::string& peaksCsv)
{
    if (File f = openFile(readsBreaks, "wb"))
        std::fputs("gene,N,nuc,model,reads,y,outstanding,reads/model,outstanding*model,predicted\n", f.get());
    // Opening in "wb" is enough to empty the FASTA file; the temporary handle closes at the end of
    // the statement.
    openFile(peaksFasta, "wb");
    if (File f = openFile(peaksCsv, "wb")) std::fputs("index,gene,N,peak,seq\n", f.get());
}

void appendPositionRows(const std::string& path, const Gene& gene, const Gene& work, const Flow& flow, int direction)
{
    File f = openFile(path, "ab");
    if (!f) return;
    const int length = gene.length();
    const std::vector<float>& counts = direction == 0 ? gene.forwardCounts : gene.reverseCounts;
    // The reverse pass maps each gene position k to working position L - k;
    // k = 0 would map to L, which has no flow value.
    for (int k = direction == 0 ? 0 : 1; k < length; ++k) {
        const int i = direction == 0 ? k : length - k;
        // Model, fit and flow are read at the working position i, and counts at the gene position
        // k. With length 5 and direction 1, k = 1..4 reads i = 4..1.
        const double m = work.model[0][i];
        const double y = work.fit[i].y;
        const double reads = counts[k];
        std::fprintf(f.get(), "%s,%i,%c,%f,%4.1f,%4.1f,%4.1f,%4.1f,%4.1f,%4.1f\n", gene.name.c_str(), k,
                     gene.sequence[k], m, reads, y, flow.X[i] + flow.W[i], reads / m, (y + flow.X[i]) * m, flow.W[i]);
    }
}

std::string peakWindow(const std::string& sequence, int k)
{
    // For k = 10 this gives 20 X characters followed by the first 40 characters, which is 60 in
    // all when the sequence is long enough. Near the end of the sequence the window is shorter,
    // and past k = size + 29 it is empty.
    if (k < 30) return std::string(30 - k, 'X') + sequence.substr(0, std::min<std::size_t>(k + 30, sequence.size()));
    if (static_cast<std::size_t>(k - 30) >= sequence.size()) return {};
    return sequence.substr(k - 30, 60);
}

void appendPeaks(PeakFiles& files, const Gene& work, int fitted)
{
    // Only positions up to fitted - 33 start a peak. For example, fitted = 40 scans k = 0..7,
    // although the climb may then go further.
    if (fitted <= 32) return;
    File fasta = openFile(files.fasta, "ab");
    File csv = openFile(files.csv, "ab");
    const int last = static_cast<int>(work.fit.size()) - 1;
    const auto y = [&](int i) { return work.fit[i].y; };
    for (int k = 0; k <= fitted - 33; ++k) {
        // Heights of 100 or less are skipped, and NaN fails this test too.
        if (!(y(k) > 100.0f)) continue;
        // Walk up to the local top, looking two positions ahead.
        while ((k + 1 <= last && y(k + 1) > y(k)) || (k + 2 <= last && y(k + 2) > y(k))) ++k;
        const std::string window = peakWindow(work.sequence, k);
        const double top = y(k);
        // Each file is written only if it opened, so one missing file does not stop the other.
        if (fasta)
            std::fprintf(fasta.get(), ">%i,%s,%i,%f\n%s\n", files.next, work.name.c_str(), k, top, window.c_str());
        if (csv) std::fprintf(csv.get(), "%i,%s,%i,%f,%s\n", files.next, work.name.c_str(), k, top, window.c_str());
        ++files.next;
        k += 2;  // the scan goes on at k + 3
    }
}

void writeGeneTable(const std::string& path, const std::vector<Gene*>& list, int direction, bool normalised)
{
    File out = createReported(path);
    if (!out) return;
    std::FILE* f = out.get();
    // The table holds at most 120 columns, one per gene.
    const std::size_t count = std::min<std::size_t>(list.size(), 120);
    // Each call writes one row: one cell per gene, then a newline.
    const auto genes = [&](auto&& write) {
        for (std::size_t g = 0; g < count; ++g) write(*list[g]);
        std::fputc('\n', f);
    };
    genes([&](const Gene& g) { std::fprintf(f, "%s,", g.name.c_str()); });
    if (normalised) genes([&](const Gene& g) { std::fprintf(f, "%f,", g.normalisedTotal[direction]); });
    else genes([&](const Gene& g) { std::fprintf(f, "%lld,", g.total(direction)); });
    genes([&](const Gene& g) { std::fprintf(f, "%i,", g.length()); });
    // A blank line separates the name, total and length rows from the per-position rows.
    std::fputc('\n', f);

    std::size_t rows = 0;
    // A gene with fewer counts than row i gets a bare "," there, which keeps the columns aligned.
    for (std::size_t g = 0; g < count; ++g) rows = std::max(rows, list[g]->forwardCounts.size());
    for (std::size_t i = 0; i < rows; ++i) {
        genes([&](const Gene& g) {
            const auto& counts = direction == 0 ? g.forwardCounts : g.reverseCounts;
            if (i >= counts.size()) std::fputc(',', f);
            else if (!normalised) writeFixed(f, static_cast<double>(counts[i]));
            else if (i < g.model[0].size()) writeFixed(f, static_cast<double>(g.model[0][i]));
            else std::fputs("0.0,", f);
        });
    }
}

void writeSummary(const std::string& path, const std::vector<Gene>& genes)
{
    File out = createReported(path);
    if (!out) return;
    std::fputs("gene,length,forwardBreaks,reverseBreaks,normalisedFBreaks,normalisedRBreaks\n", out.get());
    for (const Gene& g : genes) {
        // Genes with no breaks in either direction are left out of the summary.
        if (g.forwardTotal == 0 && g.reverseTotal == 0) continue;
        std::fprintf(out.get(), "%s,%i,%lld,%lld,%f,%f\n", g.name.c_str(), g.length(), g.forwardTotal, g.reverseTotal,
                     g.normalisedTotal[0], g.normalisedTotal[1]);
    }
}

}  // namespace breakfit
