// annot_nearest: every COD region with the one transcript nearest to it.
//
// -r picks the two points of a transcript that distances are measured
// from, in the gene's direction: 0 TSS and TES (the whole transcript),
// 1 TSS only, 2 TES only, 3 coding start and coding end, 4 coding start
// only, 5 coding end only (3 to 5 pass over non-coding transcripts).
// A region sharing a base with that stretch lies at distance 0; one before
// it in the gene's direction is upstream, at a negative distance, one after
// it downstream, at a positive distance, counted between the nearest bases
// (a region ending at 990 lies -10 from a TSS at 1000 on '+'). Only
// transcripts with the region at most -up bases upstream and -down bases
// downstream count. The region's own strand plays no part.
//
// Ties (overlapping transcripts, or two at the same distance) go to the
// transcript listed first in the annotation. A region with no transcript
// in reach, or on a chromosome without genes, gets NA.
// Added columns: gene, transcript, gene_strand, gene_start, gene_end
// (the transcript, 1-based), distance.

#include <cstdlib>

#include "annotation/annotation_tools.h"
#include "annotation/gene_index.h"
#include "annotation/gene_table.h"
#include "output_file.h"
#include "regions/annotated_regions.h"

namespace korvan::tools {

namespace {

enum Definition { kTssTes, kTss, kTes, kCdssCdse, kCdss, kCdse };

struct Candidate {
  std::int64_t distance = 0;  // signed
  std::uint32_t id = 0;
  bool found = false;

  // Nearer, or as near and listed earlier.
  bool BeatenBy(std::int64_t d, std::uint32_t other) const {
    return !found || std::llabs(d) < std::llabs(distance) || (std::llabs(d) == std::llabs(distance) && other < id);
  }
};

Stretch StretchOf(const Transcript& t, int definition, std::uint32_t id) {
  std::int64_t up = 0, down = 0;
  switch (definition) {
    case kTssTes: up = t.Tss(), down = t.Tes(); break;
    case kTss: up = down = t.Tss(); break;
    case kTes: up = down = t.Tes(); break;
    case kCdssCdse: up = t.CodingStart(), down = t.CodingEnd(); break;
    case kCdss: up = down = t.CodingStart(); break;
    default: up = down = t.CodingEnd(); break;
  }
  return {std::min(up, down), std::max(up, down), id};
}

void Run(const ParsedOptions& options) {
  const AnnotationType type = AnnotationTypeOption(IntegerOption(options, "dt", 0));
  const std::int64_t definition = IntegerOption(options, "r", kTssTes);
  if (definition < kTssTes || definition > kCdse) throw UsageError("option -r takes 0 to 5");
  const std::int64_t maxUp = IntegerOption(options, "up", 0);
  const std::int64_t maxDown = IntegerOption(options, "down", 0);
  if (maxUp < 0 || maxDown < 0) throw UsageError("options -up and -down take 0 or more");
  const bool needsCoding = definition >= kCdssCdse;

  const std::vector<Transcript> transcripts = ReadTranscripts(options.value("d"), type);
  ChromosomeStretches genes;
  for (const auto& t : transcripts) {
    if (needsCoding && !t.coding()) continue;
    genes[t.chr].Add(StretchOf(t, static_cast<int>(definition), t.order));
  }
  for (auto& [chr, index] : genes) index.Build();

  OutputFile output(options.value("o"));
  std::uint64_t annotated = 0;
  const std::uint64_t written = AnnotateRegions(
      options.value("i"), output, {"gene", "transcript", "gene_strand", "gene_start", "gene_end", "distance"},
      [&](const formats::CodRow& row, std::vector<std::string>& values) {
        const auto found = genes.find(row.chr);
        if (found == genes.end()) return;
        const StretchIndex& index = found->second;
        const std::int64_t lo = row.start - 1, hi = row.end - 1;
        Candidate best;
        // A region left of a '+' gene lies upstream of it; of a '-' gene, downstream.
        const auto consider = [&](const Stretch& s, std::int64_t gap, bool regionLeft) {
          const bool upstream = regionLeft == (transcripts[s.id].strand == '+');
          if (gap > (upstream ? maxUp : maxDown)) return;
          const std::int64_t d = upstream ? -gap : gap;
          if (best.BeatenBy(d, s.id)) best = {d, s.id, true};
        };
        const std::int64_t reach = std::max(maxUp, maxDown);
        index.Overlapping(lo, hi, [&](const Stretch& s) { consider(s, 0, true); });
        const auto walk = [&](bool regionLeft) {
          return [&, regionLeft](const Stretch& s, std::int64_t gap) {
            if (gap > reach || (best.found && gap > std::llabs(best.distance))) return false;
            consider(s, gap, regionLeft);
            return true;
          };
        };
        index.Leftwards(lo, walk(false));
        index.Rightwards(hi, walk(true));
        if (!best.found) return;
        const Transcript& t = transcripts[best.id];
        values = {t.symbol, t.name, std::string(1, t.strand), std::to_string(t.txStart + 1),
                  std::to_string(t.txEnd), std::to_string(best.distance)};
        ++annotated;
      });
  output.Commit();
  Say(std::to_string(written) + " regions written, " + std::to_string(annotated) + " with a gene in reach");
}

}  // namespace

Tool NearestGeneTool() {
  return {"annot_nearest", "each COD region with its nearest gene under one of six distance definitions",
          {{{"d", "FILE", "the gene annotation table", true},
            {"dt", "0|1|2", "its layout: refGene (0), refFlat (1) or refLocus (2)", true},
            {"s", "SPECIES", "the genome's species (not needed)", true},
            {"i", "FILE", "the COD regions", true},
            {"o", "FILE", "the COD file to write", true},
            {"r", "0-5", "distance from TSS/TES, TSS, TES, CDSS/CDSE, CDSS or CDSE", true},
            {"up", "N", "the farthest a region may lie upstream of its gene", true},
            {"down", "N", "the farthest a region may lie downstream of its gene", true}}},
          Run};
}

}  // namespace korvan::tools
