// sitescan_word_fa: the matches of a consensus word in FASTA sequences.

#include "motif/fasta_mapping.h"
#include "motif/motif_tools.h"

namespace korvan::tools {

namespace {

void Run(const ParsedOptions& options) {
  const Consensus consensus = ReadConsensus(options.value("m"));
  // The last argument fills the place that sitescan_pwm_fa gives to MarkovOrder(options); this
  // tool declares no -b option, so it passes a constant there, and the score columns are the
  // consensus name and its mismatch count.
  MapInFasta(options, WordScan(consensus, MismatchLimits(options), WithRepeats(options)),
             {consensus.name, SiteScore::kMismatches}, -1);
}

}  // namespace

Tool WordFastaMappingTool() {
  ToolSyntax syntax{{{"m", "FILE", "the consensus (CONS)", true},
                     {"d", "FOLDER", "the FASTA file's folder", true},
                     {"i", "NAME", "the FASTA file's name", true},
                     {"o", "FILE", "the output", true}}};
  // The FASTA tool takes only the mismatch limits and the repeats switch after its four fixed
  // options, without the genome-scan, conservation and extension groups that sitescan_word_db
  // adds.
  for (const auto& option : MismatchOptions()) syntax.options.push_back(option);
  syntax.options.push_back(RepeatsOption());
  return {"sitescan_word_fa", "the matches of a consensus word in FASTA sequences (COD)", syntax, Run};
}

}  // namespace korvan::tools
