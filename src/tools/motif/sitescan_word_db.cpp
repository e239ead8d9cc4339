// sitescan_word_db: the matches of a consensus word in genomic regions,
// both strands, within the mismatch limits.

#include "motif/genome_mapping.h"
#include "motif/motif_tools.h"

namespace korvan::tools {

namespace {

void Run(const ParsedOptions& options) {
  const Consensus consensus = ReadConsensus(options.value("m"));
  MapInGenome(options, WordScan(consensus, MismatchLimits(options), WithRepeats(options)),
              {consensus.name, SiteScore::kMismatches}, false);
}

}  // namespace

Tool WordGenomeMappingTool() {
  ToolSyntax syntax{{{"m", "FILE", "the consensus (CONS)", true}, {"i", "FILE", "the COD regions", true}}};
  for (auto list : {GenomeScanOptions(), MismatchOptions(), ConservationOptions(),
                    {RepeatsOption(), ExtensionOption()}}) {
    syntax.options.insert(syntax.options.end(), list.begin(), list.end());
  }
  return {"sitescan_word_db", "the matches of a consensus word in genomic regions (COD)", syntax, Run};
}

}  // namespace korvan::tools
