// sitescan_pwm_fa: the sites of a weight matrix in FASTA sequences, against
// an order -b background estimated from the sequences themselves.

#include "motif/fasta_mapping.h"
#include "motif/motif_tools.h"

namespace korvan::tools {

namespace {

void Run(const ParsedOptions& options) {
  const WeightMatrix matrix = ReadWeightMatrix(options.value("m"));
  MapInFasta(options, MatrixScan(matrix, Ratio(options), WithRepeats(options)), {matrix.name},
             MarkovOrder(options));
}

}  // namespace

Tool MatrixFastaMappingTool() {
  return {"sitescan_pwm_fa",
          "the sites of a weight matrix in FASTA sequences (COD)",
          {{{"m", "FILE", "the weight matrix (MAT)", true},
            {"d", "FOLDER", "the FASTA file's folder", true},
            {"i", "NAME", "the FASTA file's name", true},
            {"o", "FILE", "the output", true},
            RatioOption(),
            {"b", "ORDER", "the order of the background Markov chain", true},
            RepeatsOption()}},
          Run};
}

}  // namespace korvan::tools
