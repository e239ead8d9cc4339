#pragma once
// One chain of the module sampler: K motifs, unknown, and the modules that
// combine them, drawn by Gibbs sampling over the module model of
// cluster_hmm.h. Each sweep takes the sequences in turn: the motif
// matrices are the Dirichlet posterior means of the sites of every other
// sequence, and the sequence's whole parse (modules, sites, strands) is
// drawn from its posterior by forward sums and backward sampling. Then each
// motif may grow or shrink by one column at either end, accepted by
// Metropolis-Hastings on the sites' column counts against the background
// (during burn-in only, so the counted sites keep their places). The module
// and site rates stay fixed: drawn from their posteriors they let modules
// swallow whole sequences, or sites fade out before the motifs form.
// The sweeps after burn-in are counted: how often each base lay in a
// module and each site was drawn.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "discovery/module_sequences.h"

namespace korvan::tools {

struct SamplerSettings {
  int motifs = 3;
  int minWidth = 5, maxWidth = 40;
  bool bothStrands = true;
  int iterations = 2000;
  int burnIn = 1000;     // sweeps left out of the counts
  double moduleLength = 200;
  double moduleRate = 0.005;
  double siteRate = 0.03;
  double pseudoCount = 0.5;  // per base and column
  std::uint64_t seed = 1;
};

// A site as counted: its sequence, motif, forward-strand start, width, strand.
using SiteKey = std::tuple<std::size_t, int, std::size_t, int, bool>;

struct ChainResult {
  std::vector<int> widths;                            // per motif, at the end
  std::vector<std::vector<int>> moduleHits;           // per sequence, per base
  std::map<SiteKey, int> siteHits;
  std::vector<std::vector<SiteKey>> lastSites;        // per motif, the final sweep's
  int kept = 0;                                       // sweeps counted
  double meanScore = 0;  // over the counted sweeps, the summed log likelihood ratios
};

// PROGRESS gets the sweep number and the summed log likelihood ratio now
// and then.
ChainResult RunChain(const std::vector<ModuleSequence>& sequences, const SamplerSettings& settings,
                     const std::function<void(int, double)>& progress);

// The counts of each base at each column of SITES, read on the motif's strand.
std::vector<std::array<double, 4>> SiteCounts(const std::vector<ModuleSequence>& sequences,
                                              const std::vector<SiteKey>& sites, int width);

}  // namespace korvan::tools
