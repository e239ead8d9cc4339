// annot_matched_control: control regions placed as the COD regions are,
// relative to genes drawn at random.
//
// Each region is measured from its nearest TSS on its chromosome: the
// signed distance of its middle base along that gene's direction, and
// whether its strand agrees with the gene's. Each of its -n controls is -l
// bases long, its middle at the same signed distance from the TSS of a gene
// drawn at random (each distinct TSS of the table equally likely), on the
// same side in that gene's direction (its middle base, as a region's is
// taken, on that point), with the strand that keeps the agreement ('.'
// stays '.'). A control must lie inside its chromosome and, with -nr 1,
// share no base with any input region; among the draws that pass, the
// first whose drawn TSS is also the control's nearest is taken, so the
// distance to the nearest TSS matches the region's. After 100 draws the
// first that passed is taken (counted: "another gene nearer"), or, when
// none did, the control is left out (counted).
// Regions on a chromosome without genes get no controls (reported).
//
// The draws come from a seeded generator (-seed, default 1), printed, so
// the same inputs give the same controls.
// Columns added: source (the region's id), gene, distance (signed, from
// the gene's TSS to the control's middle).

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "annotation/annotation_tools.h"
#include "annotation/gene_index.h"
#include "annotation/gene_table.h"
#include "formats/cod.h"
#include "formats/files.h"
#include "formats/sequence_folder.h"
#include "output_file.h"
#include "regions/region_tools.h"

namespace korvan::tools {

namespace {

constexpr int kDraws = 100;
constexpr std::int64_t kDefaultSeed = 1;

struct Tss {
  std::string chr;
  std::int64_t at;  // 0-based
  char strand;
  std::uint32_t transcript;
};

// splitmix64: small, and the same numbers on every platform.
class Draws {
 public:
  explicit Draws(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // Uniform in [0, n), but for a bias of n / 2^64, far below sampling noise.
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }

 private:
  std::uint64_t state_;
};

struct Region {
  std::string id, chr;
  std::int64_t start, end;  // 1-based
  char strand;
};

struct Placement {
  const Tss* gene;
  std::int64_t start, end;  // 1-based
};

// The TSS nearest to AT among LIST (indices into STARTS, by position); the
// earlier listed on a tie.
const Tss* NearestStart(const std::vector<Tss>& starts, const std::vector<std::size_t>& list, std::int64_t at) {
  const auto after = std::lower_bound(list.begin(), list.end(), at,
                                      [&](std::size_t s, std::int64_t position) { return starts[s].at < position; });
  const Tss* nearest = nullptr;
  for (auto it = after == list.begin() ? after : after - 1; it != list.end() && it <= after; ++it) {
    const Tss& candidate = starts[*it];
    if (nearest == nullptr || std::llabs(candidate.at - at) < std::llabs(nearest->at - at)) nearest = &candidate;
  }
  return nearest;
}

std::vector<Tss> DistinctStarts(const std::vector<Transcript>& transcripts) {
  std::vector<Tss> starts;
  std::set<std::tuple<std::string_view, std::int64_t, char>> seen;
  for (const auto& t : transcripts) {
    if (seen.emplace(t.chr, t.Tss(), t.strand).second) starts.push_back({t.chr, t.Tss(), t.strand, t.order});
  }
  return starts;
}

void Run(const ParsedOptions& options) {
  const AnnotationType type = AnnotationTypeOption(IntegerOption(options, "dt", 0));
  const std::int64_t count = IntegerOption(options, "n", 1);
  const std::int64_t length = IntegerOption(options, "l", 1000);
  const std::int64_t removeOverlapping = IntegerOption(options, "nr", 1);
  const auto seed = static_cast<std::uint64_t>(IntegerOption(options, "seed", kDefaultSeed));
  if (count < 0) throw UsageError("option -n takes 0 or more");
  if (length < 1) throw UsageError("option -l takes 1 or more");
  if (removeOverlapping != 0 && removeOverlapping != 1) throw UsageError("option -nr takes 0 or 1");

  const std::string lengthFile = options.value("c");
  const std::string folder = std::filesystem::path(lengthFile).parent_path().string();
  const ChromosomeLengths genome(formats::InFolder(folder, formats::kChromosomeListFile), lengthFile);
  const std::vector<Transcript> transcripts = ReadTranscripts(options.value("d"), type);
  std::vector<Tss> starts;
  for (const Tss& tss : DistinctStarts(transcripts)) {
    if (genome.Of(tss.chr) > tss.at) starts.push_back(tss);
  }
  std::map<std::string, std::vector<std::size_t>, std::less<>> startsOn;  // by position
  for (std::size_t s = 0; s < starts.size(); ++s) startsOn[starts[s].chr].push_back(s);
  for (auto& [chr, list] : startsOn) {
    std::stable_sort(list.begin(), list.end(), [&](std::size_t a, std::size_t b) { return starts[a].at < starts[b].at; });
  }

  std::vector<Region> regions;
  ChromosomeStretches occupied;
  formats::CodReader reader(options.value("i"));
  formats::CodRow row;
  while (reader.Next(row)) {
    regions.push_back({std::string(row.id), std::string(row.chr), row.start, row.end, row.strand});
    occupied[regions.back().chr].Add({row.start - 1, row.end - 1, 0});
  }
  for (auto& [chr, index] : occupied) index.Build();

  OutputFile output(options.value("o"));
  auto& out = output.writer();
  out.Write(formats::CodHeader({"source", "gene", "distance"}));
  Draws draws(seed);
  SkippedRegions skipped;
  std::uint64_t written = 0, missed = 0, nearerGene = 0;
  for (const Region& region : regions) {
    const auto on = startsOn.find(region.chr);
    if (on == startsOn.end()) {
      skipped.Add(region.id, "no gene on " + region.chr);
      continue;
    }
    const std::int64_t middle = (region.start + region.end) / 2 - 1;
    const Tss* nearest = NearestStart(starts, on->second, middle);
    const std::int64_t distance = nearest->strand == '+' ? middle - nearest->at : nearest->at - middle;
    const bool agrees = region.strand == nearest->strand;
    for (std::int64_t k = 1; k <= count; ++k) {
      std::optional<Placement> loose;
      bool exact = false;
      for (int draw = 0; draw < kDraws; ++draw) {
        const Tss& gene = starts[draws.Below(starts.size())];
        const std::int64_t centre = gene.strand == '+' ? gene.at + distance : gene.at - distance;
        const Placement place{&gene, centre + 1 - (length - 1) / 2, centre + 1 - (length - 1) / 2 + length - 1};
        if (place.start < 1 || place.end > genome.Of(gene.chr)) continue;
        if (removeOverlapping == 1) {
          const auto there = occupied.find(gene.chr);
          bool clash = false;
          if (there != occupied.end()) {
            there->second.Overlapping(place.start - 1, place.end - 1, [&](const Stretch&) { clash = true; });
          }
          if (clash) continue;
        }
        const Tss* own = NearestStart(starts, startsOn.find(gene.chr)->second, centre);
        if (std::llabs(own->at - centre) == std::llabs(distance)) {
          loose = place;
          exact = true;
          break;
        }
        if (!loose) loose = place;
      }
      if (!loose) {
        ++missed;
        continue;
      }
      if (!exact) ++nearerGene;
      char strand = '.';
      if (region.strand != '.') strand = agrees == (loose->gene->strand == '+') ? '+' : '-';
      out.Write("ctl_" + region.id + "_" + std::to_string(k) + "\t" + loose->gene->chr + "\t" +
                std::to_string(loose->start) + "\t" + std::to_string(loose->end) + "\t" + strand + "\t" + region.id +
                "\t" + transcripts[loose->gene->transcript].symbol + "\t" + std::to_string(distance) + "\n");
      ++written;
    }
  }
  output.Commit();
  Say(std::to_string(written) + " control regions written for " + std::to_string(regions.size()) +
      " regions, seed " + std::to_string(seed) +
      (missed > 0 ? ", " + std::to_string(missed) + " not placed after " + std::to_string(kDraws) + " draws" : "") +
      (nearerGene > 0 ? ", " + std::to_string(nearerGene) + " with another gene nearer" : "") +
      skipped.Summary());
}

}  // namespace

Tool MatchedControlTool() {
  return {"annot_matched_control", "control regions at the regions' distances from randomly drawn genes",
          {{{"d", "FILE", "the gene annotation table", true},
            {"dt", "0|1|2", "its layout: refGene (0), refFlat (1) or refLocus (2)", true},
            {"s", "SPECIES", "the genome's species (not needed)", true},
            {"c", "FILE", "the genome's chrlen.txt (chrlist.txt beside it)", true},
            {"i", "FILE", "the COD regions", true},
            {"o", "FILE", "the COD file to write", true},
            {"n", "N", "control regions per region", true},
            {"l", "N", "the length of each control region", true},
            {"nr", "0|1", "1: controls may not overlap an input region", true},
            {"seed", "N", "the generator's seed (default 1)"}}},
          Run};
}

}  // namespace korvan::tools
