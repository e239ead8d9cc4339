// annot_location_summary: how the COD regions fall on the genes, against
// how the genome itself does.
//
// Each region is placed by its middle base and takes the class of that
// base (location_classes.h: upstream 0-1, 1-5 and 5-10 kb of a TSS, 5' UTR,
// coding exon, intron, 3' UTR, 10 kb downstream of a TES, or intergenic),
// from the coding transcripts only. The genome's share of a class is its
// bases over all bases; the chromosome lengths come from the genome folder
// that holds the annotation folder (chrlist.txt and chrlen.txt in the
// annotation's folder or the one above), or, when neither has them, from
// the annotated stretch of each chromosome (said in the message).
//
// The TXT table: class, regions, region_share, genome_bases, genome_share,
// enrichment (region share over genome share) and p_value, the binomial
// probability of a count at least as far from the genome's share in the
// direction seen (the upper tail when enriched, the lower when depleted);
// then a row "all". NA where a share is undefined (no regions, no bases).
// -r takes 0 only (regions placed by their middle base).

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include "annotation/annotation_tools.h"
#include "annotation/gene_table.h"
#include "annotation/location_classes.h"
#include "formats/cod.h"
#include "formats/files.h"
#include "formats/sequence_folder.h"
#include "output_file.h"
#include "peaks/binomial_test.h"
#include "regions/region_tools.h"

namespace korvan::tools {

namespace {

using Counts = std::array<std::int64_t, kLocationClasses>;

// The genome folder beside the annotation: its own folder, then the one above.
std::string GenomeFolderOf(const std::string& annotation) {
  std::filesystem::path folder = std::filesystem::absolute(annotation).parent_path();
  for (int up = 0; up < 2; ++up, folder = folder.parent_path()) {
    if (std::filesystem::exists(folder / formats::kChromosomeListFile) &&
        std::filesystem::exists(folder / formats::kChromosomeLengthFile)) {
      return folder.string();
    }
  }
  return {};
}

std::string Share(double part, double whole) {
  if (whole <= 0) return "NA";
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", part / whole);
  return text;
}

std::string PValue(std::int64_t k, std::int64_t n, double p) {
  if (n == 0 || p <= 0 || p >= 1) return "NA";
  const double x = static_cast<double>(k), size = static_cast<double>(n);
  const double score = x >= size * p ? UpperTailScore(x, size, p) : LowerTailScore(x, size, p);
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", std::pow(10.0, -score));
  return text;
}

void WriteRow(formats::FileWriter& out, const std::string& label, std::int64_t k, std::int64_t n,
              std::int64_t bases, std::int64_t genome, bool tested) {
  const std::string regionShare = Share(static_cast<double>(k), static_cast<double>(n));
  const std::string genomeShare = Share(static_cast<double>(bases), static_cast<double>(genome));
  std::string enrichment = "NA", p = "NA";
  if (tested && n > 0 && bases > 0) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f",
                  (static_cast<double>(k) / static_cast<double>(n)) /
                      (static_cast<double>(bases) / static_cast<double>(genome)));
    enrichment = text;
    p = PValue(k, n, static_cast<double>(bases) / static_cast<double>(genome));
  }
  out.Write(label + "\t" + std::to_string(k) + "\t" + regionShare + "\t" + std::to_string(bases) + "\t" +
            genomeShare + "\t" + enrichment + "\t" + p + "\n");
}

void Run(const ParsedOptions& options) {
  const AnnotationType type = AnnotationTypeOption(IntegerOption(options, "dt", 0));
  if (IntegerOption(options, "r", 0) != 0) throw UsageError("option -r takes 0 only");
  const std::vector<Transcript> transcripts = ReadTranscripts(options.value("d"), type);

  std::map<std::string, std::vector<const Transcript*>, std::less<>> byChromosome;
  for (const auto& t : transcripts) byChromosome[t.chr].push_back(&t);
  std::map<std::string, std::int64_t, std::less<>> lengths;
  const std::string genomeFolder = GenomeFolderOf(options.value("d"));
  std::string note;
  if (!genomeFolder.empty()) {
    for (const auto& chromosome : formats::ReadChromosomes(genomeFolder)) lengths[chromosome.name] = chromosome.length;
  } else {
    // No genome beside the annotation: each annotated chromosome up to its
    // last gene's downstream flank.
    note = " (no chrlist.txt and chrlen.txt beside the annotation: the genome is the annotated stretch)";
    for (const auto& [chr, list] : byChromosome) {
      std::int64_t end = 0;
      for (const Transcript* t : list) end = std::max(end, t->txEnd + kFarthestFlank);
      lengths[chr] = end;
    }
  }
  std::map<std::string, std::unique_ptr<ClassMap>, std::less<>> maps;
  Counts genome{};
  std::int64_t genomeBases = 0;
  for (const auto& [chr, length] : lengths) {
    const auto found = byChromosome.find(chr);
    auto map = std::make_unique<ClassMap>(found == byChromosome.end() ? std::vector<const Transcript*>{} : found->second,
                                          length);
    for (int c = 0; c < kLocationClasses; ++c) genome[c] += map->bases()[c];
    genomeBases += length;
    maps.emplace(chr, std::move(map));
  }

  Counts regions{};
  std::int64_t placed = 0;
  SkippedRegions skipped;
  formats::CodReader reader(options.value("i"));
  formats::CodRow row;
  while (reader.Next(row)) {
    const auto map = maps.find(row.chr);
    if (map == maps.end()) {
      skipped.Add(row.id, NotInGenome(row.chr));
      continue;
    }
    const std::int64_t middle = (row.start + row.end) / 2 - 1;
    if (const std::int64_t length = lengths.find(row.chr)->second; middle >= length) {
      skipped.Add(row.id, PastChromosomeEnd(row.chr, length));
      continue;
    }
    ++regions[map->second->At(middle)];
    ++placed;
  }

  OutputFile output(options.value("o"));
  auto& out = output.writer();
  out.Write("#class\tregions\tregion_share\tgenome_bases\tgenome_share\tenrichment\tp_value\n");
  for (const LocationClass c : kGeneOrder) WriteRow(out, LocationClassName(c), regions[c], placed, genome[c], genomeBases, true);
  WriteRow(out, "all", placed, placed, genomeBases, genomeBases, false);
  output.Commit();
  Say(std::to_string(placed) + " regions placed on " + std::to_string(transcripts.size()) + " transcripts" + note +
      skipped.Summary());
}

}  // namespace

Tool LocationSummaryTool() {
  return {"annot_location_summary", "the share of COD regions in each gene part against the genome's share",
          {{{"d", "FILE", "the gene annotation table", true},
            {"dt", "0|1|2", "its layout: refGene (0), refFlat (1) or refLocus (2)", true},
            {"s", "SPECIES", "the genome's species (not needed)", true},
            {"i", "FILE", "the COD regions", true},
            {"o", "FILE", "the TXT table to write", true},
            {"r", "0", "regions placed by their middle base (0)"}}},
          Run};
}

}  // namespace korvan::tools
