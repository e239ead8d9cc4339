// annot_import: the annotation parts of a genome database from a UCSC table
// (refGene, with or without its bin column, or refFlat; plain or gzip):
//   -o  the table itself, decompressed, every line checked
//   -l  its locus table (gene_loci.h), refFlat's columns
//   -b  the browser gene file, BED12, one line per transcript
// The locus table and the gene file are sorted by chromosome and start.

#include "annotation/annotation_tools.h"
#include "annotation/gene_loci.h"
#include "annotation/gene_table.h"
#include "formats/format_error.h"
#include "output_file.h"

namespace korvan::tools {

namespace {

AnnotationType TableType(const std::string& name) {
  if (name == "refGene") return AnnotationType::kRefGene;
  if (name == "refFlat") return AnnotationType::kRefFlat;
  throw UsageError("option -t takes refGene or refFlat");
}

void Run(const ParsedOptions& options) {
  const AnnotationType type = TableType(options.value("t"));
  OutputFile table(options.value("o"));
  const std::vector<Transcript> transcripts =
      ReadTranscripts(options.value("i"), type, [&](std::string_view line) {
        table.writer().Write(line);
        table.writer().Put('\n');
      });
  if (transcripts.empty()) throw formats::FormatError(options.value("i"), 0, "no transcript in the file");

  OutputFile locusTable(options.value("l"));
  const std::vector<Transcript> loci = LociOf(transcripts);
  for (const auto& locus : loci) WriteRefFlatLine(locusTable.writer(), locus);

  OutputFile genes(options.value("b"));
  std::vector<const Transcript*> order;
  for (const auto& t : transcripts) order.push_back(&t);
  SortByPlace(order);
  for (const Transcript* t : order) WriteBed12Line(genes.writer(), *t);

  CommitAll({&table, &locusTable, &genes});
  Say(std::to_string(transcripts.size()) + " transcripts of " + std::to_string(loci.size()) + " genes imported");
}

}  // namespace

Tool AnnotationImportTool() {
  return {"annot_import", "a UCSC gene table, its locus table and its browser gene file for a genome database",
          {{{"t", "refGene|refFlat", "the table's layout", true},
            {"i", "FILE", "the table as downloaded (plain or gzip)", true},
            {"o", "FILE", "the table to write", true},
            {"l", "FILE", "the locus table to write", true},
            {"b", "FILE", "the BED12 gene file to write", true}}},
          Run};
}

}  // namespace korvan::tools
