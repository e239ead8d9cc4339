/*
 * Parses BED12 text into a GeneSet keyed by chromosome and finds the genes that overlap a region.
 * parse_gene_file walks the lines, skips comment and header lines, splits the rest with split and
 * checks each with read_gene. The first bad line stops the parse, and only the error is returned.
 * Genes are kept per chromosome, sorted by start, with each chromosome's longest gene length, so
 * that GeneSet::in can binary-search for the first candidate. GeneCache hands parse_gene_bytes to
 * FileCache as its parse.
 */
#include "gene_file.h"

#include <algorithm>
#include <charconv>

#include "text_lines.h"

namespace track_server {

namespace {

constexpr std::size_t kGeneColumns = 12;
constexpr std::int64_t kMaxExons = 10000;

std::vector<std::string_view> split(std::string_view line) {
  // BED is tab-delimited; files typed by hand often use blanks instead.
  const bool tabs = line.find('\t') != std::string_view::npos;
  std::vector<std::string_view> cells;
  std::size_t at = 0;
  // With tabs, every tab separates cells and empty cells are kept. Without tabs, runs of blanks
  // count as one separator, so "chr1  10 20" gives three cells.
  while (at <= line.size()) {
    std::size_t next = tabs ? line.find('\t', at) : line.find_first_of(" \t", at);
    if (next == std::string_view::npos) next = line.size();
    if (tabs || next > at) cells.push_back(line.substr(at, next - at));
    at = next + 1;
  }
  return cells;
}

bool to_int(std::string_view text, std::int64_t& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be the number. An empty cell, "12x" or a leading blank all fail.
  return ec == std::errc() && ptr == text.data() + text.size();
}

// A comma-separated list as BED writes it, with or without a final comma.
bool to_ints(std::string_view text, std::vector<std::int64_t>& out) {
  out.clear();
  // "10,20," and "10,20" both give [10, 20]; "10,,20" fails because its empty middle item is not a
  // number.
  if (!text.empty() && text.back() == ',') text.remove_suffix(1);
  while (!text.empty()) {
    std::size_t comma = std::min(text.find(','), text.size());
    std::int64_t v = 0;
    if (!to_int(text.substr(0, comma), v)) return false;
    out.push_back(v);
    // With no comma left, comma + 1 would pass the end, so the min removes the rest of the text.
    text.remove_prefix(std::min(text.size(), comma + 1));
  }
  return true;
}

bool skipped(std::string_view line) {
  // These are prefix tests, so any line that begins with "track" or "browser" is passed over.
  return line.empty() || line.front() == '#' || line.starts_with("track") || line.starts_with("browser");
}

// The gene of one line, or what is wrong with it.
std::string read_gene(const std::vector<std::string_view>& c, Gene& g) {
  if (c.size() < kGeneColumns)
    return "has " + std::to_string(c.size()) + " columns; a gene line has " + std::to_string(kGeneColumns);
  std::int64_t count = 0;
  if (!to_int(c[1], g.start) || !to_int(c[2], g.end) || !to_int(c[6], g.thick_start) ||
      !to_int(c[7], g.thick_end) || !to_int(c[9], count))
    return "has a position or count that is not a whole number";
  // The start must not be negative, the end must not come before it, and the end must not pass
  // kMaxPosition.
  if (g.start < 0 || g.end < g.start || g.end > kMaxPosition) return "has a start after its end";
  if (count < 1 || count > kMaxExons) return "has " + std::to_string(count) + " exons";
  std::vector<std::int64_t> sizes, starts;
  // Both lists must hold exactly count entries.
  if (!to_ints(c[10], sizes) || !to_ints(c[11], starts) || sizes.size() != static_cast<std::size_t>(count) ||
      starts.size() != sizes.size())
    return "has exon sizes or starts that do not match its exon count";
  g.name = std::string(c[3]);
  g.strand = c[5].size() == 1 ? c[5][0] : '.';
  // Coding bounds outside the transcript would draw outside it.
  g.thick_start = std::clamp(g.thick_start, g.start, g.end);
  g.thick_end = std::clamp(g.thick_end, g.thick_start, g.end);
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    // Exon starts are relative to the gene start: start 1000, starts[i] 50 and sizes[i] 30 give
    // [1050, 1080).
    const std::int64_t from = g.start + starts[i];
    const std::int64_t to = from + sizes[i];
    if (starts[i] < 0 || sizes[i] < 0 || to > g.end) return "has an exon outside the transcript";
    g.exons.emplace_back(from, to);
  }
  // The sort keeps exons ascending whatever their order in the file.
  std::sort(g.exons.begin(), g.exons.end());
  return {};
}

GeneRead parse_gene_bytes(FileBytes&& file) {
  // The bytes are read as text in place; the names and chromosome keys are copied into strings, so
  // the set does not depend on the bytes after this returns.
  return parse_gene_file({reinterpret_cast<const char*>(file.bytes.get()), file.size});
}

}  // namespace

std::vector<const Gene*> GeneSet::in(const GenomeRegion& region) const {
  std::vector<const Gene*> found;
  auto it = chromosomes.find(region.chrom);
  if (it == chromosomes.end()) return found;
  const auto& genes = it->second.genes;
  // 1-based [start, end] is 0-based [start - 1, end).
  const std::int64_t from = region.start - 1;
  const std::int64_t to = region.end;
  // No gene that starts before from - longest can reach from. With longest 5000 and from 100000,
  // the search begins at the first start of at least 95000.
  auto first = std::lower_bound(genes.begin(), genes.end(), from - it->second.longest,
                                [](const Gene& g, std::int64_t pos) { return g.start < pos; });
  for (auto g = first; g != genes.end() && g->start < to; ++g)
    if (g->end > from || g->start >= from) found.push_back(&*g);
  return found;
}

GeneRead parse_gene_file(std::string_view text) {
  GeneSet set;
  std::string error;
  for_each_line(text, [&](std::string_view line, std::size_t number) {
    if (skipped(line)) return true;
    auto cells = split(line);
    Gene gene;
    if (std::string why = read_gene(cells, gene); !why.empty()) {
      error = "line " + std::to_string(number) + " " + why;
      return false;
    }
    // operator[] creates the chromosome at its first gene.
    auto& chromosome = set.chromosomes[std::string(cells[0])];
    chromosome.longest = std::max(chromosome.longest, gene.end - gene.start);
    chromosome.genes.push_back(std::move(gene));
    return true;
  });
  if (!error.empty()) return {std::nullopt, error};
  // The file is meant to be sorted; one that is not is still drawn.
  for (auto& [name, chromosome] : set.chromosomes)
    std::stable_sort(chromosome.genes.begin(), chromosome.genes.end(),
                     [](const Gene& a, const Gene& b) { return a.start < b.start; });
  return {std::move(set), {}};
}

GeneCache::GeneCache(GeneCacheLimits limits) : FileCache<GeneRead>(limits, parse_gene_bytes) {}

}  // namespace track_server
