// sitescan_pwm_levels: the enrichment of every weight matrix of a MATL list
// in positive regions against negative ones, each at its own likelihood
// ratio.

#include "motif/enrichment_levels.h"
#include "motif/motif_tools.h"
#include "motif/site_table.h"

namespace korvan::tools {

namespace {

// The threshold of a listed matrix that gives none.
constexpr double kDefaultRatio = 500;

void Run(const ParsedOptions& options) {
  std::vector<NamedScan<MatrixScan>> scans;
  for (const ListedMatrix& listed : ReadMatrixList(options.value("mr"), kDefaultRatio)) {
    scans.push_back({listed.matrix.name, FormatReal(listed.ratio),
                     MatrixScan(listed.matrix, listed.ratio, WithRepeats(options))});
  }
  WriteLevels(options, scans, true);
}

}  // namespace

Tool MatrixLevelsTool() {
  ToolSyntax syntax{LevelOptions("the matrix list (MATL): a MAT file and its likelihood ratio a line")};
  for (auto list : {GenomeScanOptions(), BackgroundOptions(), ConservationOptions(),
                    {RepeatsOption(), ExtensionOption()}}) {
    syntax.options.insert(syntax.options.end(), list.begin(), list.end());
  }
  return {"sitescan_pwm_levels", "the enrichment of each matrix of a list in positive regions (TXT)", syntax, Run};
}

}  // namespace korvan::tools
