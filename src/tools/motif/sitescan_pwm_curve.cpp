// sitescan_pwm_curve: the enrichment curve of a weight matrix's sites in
// ranked positive regions against negative ones.

#include "motif/enrichment_curve.h"
#include "motif/motif_tools.h"

namespace korvan::tools {

namespace {

void Run(const ParsedOptions& options) {
  WriteCurve(options, MatrixScan(ReadWeightMatrix(options.value("m")), Ratio(options), WithRepeats(options)), true);
}

}  // namespace

Tool MatrixCurveTool() {
  ToolSyntax syntax{{{"m", "FILE", "the weight matrix (MAT)", true}}};
  for (auto list : {GenomeScanOptions(), CurveOptions(), {RatioOption()}, BackgroundOptions(),
                    ConservationOptions(), {RepeatsOption(), ExtensionOption()}}) {
    syntax.options.insert(syntax.options.end(), list.begin(), list.end());
  }
  return {"sitescan_pwm_curve", "the enrichment curve of a weight matrix in ranked regions (TXT)", syntax, Run};
}

}  // namespace korvan::tools
