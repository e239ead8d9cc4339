// sitescan_word_curve: the enrichment curve of a consensus word's matches
// in ranked positive regions against negative ones.

#include "motif/enrichment_curve.h"
#include "motif/motif_tools.h"

namespace korvan::tools {

namespace {

void Run(const ParsedOptions& options) {
  WriteCurve(options, WordScan(ReadConsensus(options.value("m")), MismatchLimits(options), WithRepeats(options)),
             false);
}

}  // namespace

Tool WordCurveTool() {
  ToolSyntax syntax{{{"m", "FILE", "the consensus (CONS)", true}}};
  for (auto list : {GenomeScanOptions(), CurveOptions(), MismatchOptions(), ConservationOptions(),
                    {RepeatsOption(), ExtensionOption()}}) {
    syntax.options.insert(syntax.options.end(), list.begin(), list.end());
  }
  return {"sitescan_word_curve", "the enrichment curve of a consensus word in ranked regions (TXT)", syntax, Run};
}

}  // namespace korvan::tools
