// seqdb_fetch: the sequence of every COD region as FASTA, in the regions'
// order. -r assemblybase reads every region on the '+' strand; -r genebase
// reverse-complements '-' regions. 60 bases a line, or one line a record
// with -n. The record is named by the region's id, or with -e by
// "ID|chr:start-end(strand)". Regions on a chromosome the folder lacks or
// past its end are reported by id and left out. -s (the species) is taken
// and not needed.

#include "formats/fasta.h"
#include "output_file.h"
#include "sequence/region_sequence.h"
#include "sequence/sequence_tools.h"

namespace korvan::tools {

namespace {

constexpr std::size_t kLineWidth = 60;

void Run(const ParsedOptions& options) {
  const bool byStrand = ReadsByStrand(options);
  const bool oneLine = options.has("n");
  const bool extendedName = options.has("e");
  RegionSequences genome(options.value("d"));
  OutputFile output(options.value("o"));
  std::string name;
  SkippedRegions skipped;
  const std::uint64_t written =
      FetchEach(options.value("i"), genome, byStrand, skipped, [&](const formats::CodRow& row, const std::string& bases) {
        name = row.id;
        if (extendedName) name += RegionName(row, byStrand);
        formats::WriteFasta(output.writer(), name, bases, oneLine ? 0 : kLineWidth);
      });
  output.Commit();
  Say(std::to_string(written) + " sequences written" + skipped.Summary());
}

}  // namespace

Tool SequenceFetchTool() {
  return {"seqdb_fetch", "the genome sequence of COD regions, as FASTA",
          {{SequenceFolderOption(),
            SpeciesOption(),
            RegionsOption(),
            {"o", "FILE", "the FASTA file to write", true},
            StrandRuleOption(),
            {"n", "", "one line per sequence"},
            {"e", "", "name records ID|chr:start-end(strand)"}}},
          Run};
}

}  // namespace korvan::tools
