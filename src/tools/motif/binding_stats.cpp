// bindingStats (Region Stats): one row per primary region (-b), extended
// by -e on both sides within its chromosome (the genome of -g), into
// FOLDER/TITLE.cod (-d, -o):
//   reads      the reads of -s1 whose 5' end lies in the region
//   control    the reads of -s2 there (with -s2)
//   fold       reads per read of -s1 over control per read of -s2 (with
//              -s2; NA without control reads), else the reads per base over
//              the genome's reads per base
//   p_value    upper tail of the region's share of the reads: with -s2,
//              reads of Bin(reads + control, N1 / (N1 + N2)); without,
//              reads of Bin(N1, region length / genome length)
//   sites_K    the sites of the K-th -m file lying wholly in the region
//   secondary  the regions of -c that overlap it (with -c)
// With -t N only the N most significant regions are kept (ties in file
// order), in that order.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numeric>

#include "formats/cod.h"
#include "formats/format_error.h"
#include "formats/sequence_folder.h"
#include "motif/motif_tools.h"
#include "motif/region_scan.h"
#include "motif/site_table.h"
#include "output_file.h"
#include "peaks/binomial_test.h"
#include "reads/read_bar.h"

namespace korvan::tools {

namespace {

struct Span {
  std::int64_t start = 0, end = 0;
};

// The spans of a COD file per chromosome, by start, and the longest.
struct SpansByChromosome {
  std::map<std::string, std::vector<Span>, std::less<>> spans;
  std::int64_t longest = 0;

  explicit SpansByChromosome(const std::string& path) {
    formats::CodReader reader(path);
    formats::CodRow row;
    while (reader.Next(row)) {
      spans[std::string(row.chr)].push_back({row.start, row.end});
      longest = std::max(longest, row.end - row.start + 1);
    }
    for (auto& [chr, list] : spans) {
      std::sort(list.begin(), list.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    }
  }

  // Those overlapping REGION, or with WHOLLY those inside it.
  std::int64_t Count(const Region& region, bool wholly) const {
    const auto found = spans.find(region.chr);
    if (found == spans.end()) return 0;
    const auto& list = found->second;
    auto it = std::lower_bound(list.begin(), list.end(), region.start - longest,
                               [](const Span& span, std::int64_t start) { return span.start < start; });
    std::int64_t count = 0;
    for (; it != list.end() && it->start <= region.end; ++it) {
      if (wholly ? it->start >= region.start && it->end <= region.end : it->end >= region.start) ++count;
    }
    return count;
  }
};

double ReadsIn(const formats::BarSequence& reads, const Region& region) {
  const auto begin = std::lower_bound(reads.positions.begin(), reads.positions.end(), region.start);
  const auto end = std::upper_bound(begin, reads.positions.end(), region.end);
  double sum = 0;
  for (auto it = begin; it != end; ++it) sum += reads.values[static_cast<std::size_t>(it - reads.positions.begin())];
  return sum;
}

// The reads of each region, chromosome by chromosome.
std::vector<double> CountReads(ReadBar& bar, const std::vector<Region>& regions) {
  std::map<std::string, std::vector<std::size_t>> byChromosome;
  for (std::size_t i = 0; i < regions.size(); ++i) byChromosome[regions[i].chr].push_back(i);
  std::vector<double> counts(regions.size());
  for (const auto& [chr, indices] : byChromosome) {
    const StrandReads reads = bar.Load(chr);
    CheckPositions(bar.path(), reads);
    for (const std::size_t i : indices) counts[i] = ReadsIn(reads.forward, regions[i]) + ReadsIn(reads.reverse, regions[i]);
  }
  return counts;
}

struct Row {
  double reads = 0, control = 0, fold = NAN, score = 0;
  std::vector<std::int64_t> sites;
  std::int64_t secondary = 0;
};

void Run(const ParsedOptions& options) {
  const std::int64_t extension = IntegerOption(options, "e", 0);
  if (extension < 0) throw UsageError("option -e takes a number of bases of at least 0");
  const std::int64_t top = IntegerOption(options, "t", -1);
  const std::string& genome = options.value("g");
  if (!std::filesystem::exists(formats::InFolder(genome, formats::kChromosomeLengthFile))) {
    throw formats::FormatError(genome, 0, "the genome database folder holds no chrlist.txt and chrlen.txt");
  }
  const ChromosomeLengths lengths(genome);
  SkippedRegions skipped;
  const std::vector<Region> regions = ReadRegions(options.value("b"), lengths, extension, skipped);
  std::vector<Row> rows(regions.size());
  const bool withReads = options.has("s1"), withControl = options.has("s2");
  if (withControl && !withReads) throw UsageError("control reads (-s2) need reads (-s1)");
  if (withReads) {
    ReadBar bar(options.value("s1"));
    const double total = bar.TotalReads();
    const std::vector<double> reads = CountReads(bar, regions);
    std::vector<double> control(regions.size());
    double controlTotal = 0;
    if (withControl) {
      ReadBar controlBar(options.value("s2"));
      controlTotal = controlBar.TotalReads();
      control = CountReads(controlBar, regions);
    }
    double genomeLength = 0;
    for (const auto& chromosome : lengths.chromosomes()) genomeLength += static_cast<double>(chromosome.length);
    for (std::size_t i = 0; i < regions.size(); ++i) {
      Row& row = rows[i];
      row.reads = reads[i];
      row.control = control[i];
      const auto length = static_cast<double>(regions[i].length());
      if (withControl) {
        if (row.control > 0 && total > 0) row.fold = (row.reads / total) / (row.control / controlTotal);
        const double all = row.reads + row.control;
        if (all > 0 && total + controlTotal > 0) row.score = UpperTailScore(row.reads, all, total / (total + controlTotal));
      } else if (total > 0 && genomeLength > 0) {
        row.fold = (row.reads / length) / (total / genomeLength);
        row.score = UpperTailScore(row.reads, total, std::min(1.0, length / genomeLength));
      }
    }
  }
  std::vector<std::string> columns;
  if (withReads) columns = {"reads"};
  if (withControl) columns.emplace_back("control");
  if (withReads) columns.insert(columns.end(), {"fold", "p_value"});
  const auto& siteFiles = options.has("m") ? options.values("m") : std::vector<std::string>{};
  for (std::size_t k = 0; k < siteFiles.size(); ++k) {
    const SpansByChromosome sites(siteFiles[k]);
    columns.push_back("sites_" + std::to_string(k + 1));
    for (std::size_t i = 0; i < regions.size(); ++i) rows[i].sites.push_back(sites.Count(regions[i], true));
  }
  if (options.has("c")) {
    const SpansByChromosome secondary(options.value("c"));
    columns.emplace_back("secondary");
    for (std::size_t i = 0; i < regions.size(); ++i) rows[i].secondary = secondary.Count(regions[i], false);
  }
  std::vector<std::size_t> order(regions.size());
  std::iota(order.begin(), order.end(), 0);
  if (top >= 0) {
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rows[a].score > rows[b].score; });
    order.resize(std::min(order.size(), static_cast<std::size_t>(top)));
  }
  OutputFile out(formats::InFolder(options.value("d"), options.value("o") + ".cod"));
  out.writer().Write(formats::CodHeader(columns));
  for (const std::size_t i : order) {
    const Row& row = rows[i];
    const Region& region = regions[i];
    formats::CodRow cod{region.id, region.chr, region.start, region.end, '.', {}};
    std::vector<std::string> values;
    if (withReads) values.push_back(FormatReal(row.reads));
    if (withControl) values.push_back(FormatReal(row.control));
    if (withReads) {
      values.push_back(std::isnan(row.fold) ? "NA" : FormatReal(row.fold));
      values.push_back(FormatReal(std::pow(10.0, -row.score)));
    }
    for (const std::int64_t count : row.sites) values.push_back(std::to_string(count));
    if (options.has("c")) values.push_back(std::to_string(row.secondary));
    for (const auto& value : values) cod.values.emplace_back(value);
    formats::WriteCodRow(out.writer(), cod);
  }
  out.Commit();
  Say(std::to_string(order.size()) + " regions written" + skipped.Summary());
}

}  // namespace

Tool RegionStatsTool() {
  return {"bindingStats",
          "reads, sites and overlaps of binding regions (COD)",
          {{{"b", "FILE", "the primary regions (COD)", true},
            {"d", "FOLDER", "the folder of the output", true},
            {"o", "TITLE", "the output's name: FOLDER/TITLE.cod", true},
            {"e", "BASES", "extend each region on both sides", true},
            {"g", "FOLDER", "the genome database folder (chrlist.txt, chrlen.txt)", true},
            {"c", "FILE", "secondary regions (COD): how many overlap each region"},
            {"s1", "BAR", "the reads (read BAR)"},
            {"s2", "BAR", "the control reads (read BAR)"},
            {"m", "FILE", "binding sites (COD): how many lie in each region", false, true},
            {"t", "N", "keep the N most significant regions (-1: all)"}}},
          Run};
}

}  // namespace korvan::tools
