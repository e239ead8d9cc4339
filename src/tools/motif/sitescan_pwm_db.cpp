// sitescan_pwm_db: the sites of a weight matrix in genomic regions, both
// strands, where the likelihood ratio against the background reaches -r.

#include "motif/genome_mapping.h"
#include "motif/motif_tools.h"

namespace korvan::tools {

namespace {

void Run(const ParsedOptions& options) {
  const WeightMatrix matrix = ReadWeightMatrix(options.value("m"));
  MapInGenome(options, MatrixScan(matrix, Ratio(options), WithRepeats(options)), {matrix.name}, true);
}

}  // namespace

Tool MatrixGenomeMappingTool() {
  ToolSyntax syntax{{{"m", "FILE", "the weight matrix (MAT)", true}, {"i", "FILE", "the COD regions", true}}};
  for (auto list : {GenomeScanOptions(), {RatioOption()}, BackgroundOptions(), ConservationOptions(),
                    {RepeatsOption(), ExtensionOption()}}) {
    syntax.options.insert(syntax.options.end(), list.begin(), list.end());
  }
  return {"sitescan_pwm_db", "the sites of a weight matrix in genomic regions (COD)", syntax, Run};
}

}  // namespace korvan::tools
