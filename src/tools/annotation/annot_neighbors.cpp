// annot_neighbors: every COD region with the genes around it, from a locus
// table (one row per gene, the union of its transcripts).
//
// The loci sharing a base with the region are all listed; then, on each
// side, up to -up loci upstream and -down downstream of the region, nearest
// first, at most -g bases away (distances between the nearest bases, as
// annot_nearest counts them). Upstream is the side before the region's
// start in its own direction: the lower coordinates for '+' and '.', the
// higher for '-'. A gene name is listed once per region; ties at the same
// distance go to the locus listed first in the table.
// Added columns: overlapping genes, upstream genes with their distances,
// downstream genes with theirs; lists are comma-separated, NA when empty.

#include <algorithm>

#include "annotation/annotation_tools.h"
#include "annotation/gene_index.h"
#include "annotation/gene_table.h"
#include "output_file.h"
#include "regions/annotated_regions.h"

namespace korvan::tools {

namespace {

struct Neighbor {
  std::int64_t distance;
  std::uint32_t id;
};

// Up to COUNT of the loci a walk meets within REACH, nearest first.
template <typename Walk>
std::vector<Neighbor> Nearest(Walk walk, std::size_t count, std::int64_t reach) {
  std::vector<Neighbor> met;
  walk([&](const Stretch& s, std::int64_t gap) {
    if (gap > reach || count == 0) return false;
    if (met.size() >= count && gap > met[count - 1].distance) return false;
    met.push_back({gap, s.id});
    return true;
  });
  std::stable_sort(met.begin(), met.end(), [](const Neighbor& a, const Neighbor& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.id < b.id;
  });
  return met;
}

void Run(const ParsedOptions& options) {
  const std::int64_t reach = IntegerOption(options, "g", 0);
  const std::int64_t up = IntegerOption(options, "up", 0);
  const std::int64_t down = IntegerOption(options, "down", 0);
  if (reach < 0 || up < 0 || down < 0) throw UsageError("options -g, -up and -down take 0 or more");

  const std::vector<Transcript> loci = ReadTranscripts(options.value("d"), AnnotationType::kRefLocus);
  ChromosomeStretches genes;
  for (const auto& locus : loci) genes[locus.chr].Add({locus.txStart, locus.txEnd - 1, locus.order});
  for (auto& [chr, index] : genes) index.Build();

  OutputFile output(options.value("o"));
  std::uint64_t annotated = 0;
  std::vector<std::string_view> named;
  const std::uint64_t written = AnnotateRegions(
      options.value("i"), output,
      {"overlapping_genes", "upstream_genes", "upstream_distances", "downstream_genes", "downstream_distances"},
      [&](const formats::CodRow& row, std::vector<std::string>& values) {
        const auto found = genes.find(row.chr);
        if (found == genes.end()) return;
        const StretchIndex& index = found->second;
        const std::int64_t lo = row.start - 1, hi = row.end - 1;
        named.clear();
        const auto list = [&](std::string& names, std::string* distances, const Neighbor& n) {
          const std::string& symbol = loci[n.id].symbol;
          // A region's lists are short: a scan beats a tree.
          if (std::find(named.begin(), named.end(), symbol) != named.end()) return;
          named.push_back(symbol);
          if (!names.empty()) names += ',';
          names += symbol;
          if (distances == nullptr) return;
          if (!distances->empty()) *distances += ',';
          *distances += std::to_string(n.distance);
        };
        std::vector<Neighbor> overlapping;
        index.Overlapping(lo, hi, [&](const Stretch& s) { overlapping.push_back({0, s.id}); });
        std::sort(overlapping.begin(), overlapping.end(), [](const Neighbor& a, const Neighbor& b) { return a.id < b.id; });
        const bool reverse = row.strand == '-';
        const auto left = [&](auto visit) { index.Leftwards(lo, visit); };
        const auto right = [&](auto visit) { index.Rightwards(hi, visit); };
        const std::vector<Neighbor> before = reverse ? Nearest(right, up, reach) : Nearest(left, up, reach);
        const std::vector<Neighbor> after = reverse ? Nearest(left, down, reach) : Nearest(right, down, reach);
        std::string inside, upNames, upDistances, downNames, downDistances;
        for (const auto& n : overlapping) list(inside, nullptr, n);
        for (std::size_t k = 0; k < before.size() && k < static_cast<std::size_t>(up); ++k) list(upNames, &upDistances, before[k]);
        for (std::size_t k = 0; k < after.size() && k < static_cast<std::size_t>(down); ++k) list(downNames, &downDistances, after[k]);
        values = {inside, upNames, upDistances, downNames, downDistances};
        if (!inside.empty() || !upNames.empty() || !downNames.empty()) ++annotated;
      });
  output.Commit();
  Say(std::to_string(written) + " regions written, " + std::to_string(annotated) + " with a gene in reach");
}

}  // namespace

Tool NeighborGenesTool() {
  return {"annot_neighbors", "each COD region with the genes overlapping it and the nearest on either side",
          {{{"d", "FILE", "the locus table (refLocus)", true},
            {"s", "SPECIES", "the genome's species (not needed)", true},
            {"i", "FILE", "the COD regions", true},
            {"o", "FILE", "the COD file to write", true},
            {"g", "N", "the farthest a gene may lie from the region", true},
            {"up", "N", "the most genes listed upstream", true},
            {"down", "N", "the most genes listed downstream", true}}},
          Run};
}

}  // namespace korvan::tools
