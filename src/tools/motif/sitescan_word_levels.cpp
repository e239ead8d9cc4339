// sitescan_word_levels: the enrichment of every consensus of a CONSL list
// in positive regions against negative ones, each with its own mismatch
// limits.

#include "motif/enrichment_levels.h"
#include "motif/motif_tools.h"

namespace korvan::tools {

namespace {

void Run(const ParsedOptions& options) {
  std::vector<NamedScan<WordScan>> scans;
  for (const ListedConsensus& listed : ReadConsensusList(options.value("mr"))) {
    scans.push_back({listed.consensus.name,
                     std::to_string(listed.limits.plain) + "/" + std::to_string(listed.limits.degenerate),
                     WordScan(listed.consensus, listed.limits, WithRepeats(options))});
  }
  WriteLevels(options, scans, false);
}

}  // namespace

Tool WordLevelsTool() {
  ToolSyntax syntax{LevelOptions("the consensus list (CONSL): a CONS file and its two mismatch limits a line")};
  for (auto list : {GenomeScanOptions(), ConservationOptions(), {RepeatsOption(), ExtensionOption()}}) {
    syntax.options.insert(syntax.options.end(), list.begin(), list.end());
  }
  return {"sitescan_word_levels", "the enrichment of each consensus of a list in positive regions (TXT)", syntax,
          Run};
}

}  // namespace korvan::tools
