#pragma once
// The two-state hidden Markov model along a chromosome's probes
// (background 0, enriched 1), as in the tiling-array HMMs of Li et al. 2005
// and Ji and Wong 2005: the posterior probability of enrichment of each
// probe by the forward-backward algorithm.

#include <cstdint>
#include <vector>

namespace korvan::tools {

struct HmmTransitions {
  double enter = 0.01;           // P(enriched next | background here)
  double leave = 1.0 / 28;       // P(background next | enriched here): 1 / expected enriched run
  double initialEnriched = 0.1;  // P(enriched) at the chromosome's start and after a break
  std::int64_t maxGap = 300;     // a gap wider than this breaks the chain: the next probe starts anew
};

// Runs of EXPECTED enriched probes on average, with ENRICHED the share of
// enriched probes the chain keeps in the long run.
HmmTransitions MakeTransitions(int expected, double enriched, std::int64_t maxGap);

// EMIT0[i] and EMIT1[i] are the densities of probe i's statistic under
// each state; POSTERIOR[i] for i in [FIRST, FIRST + COUNT) gets
// P(state 1 | all statistics of the chain).
void PosteriorEnriched(const std::vector<double>& emit0, const std::vector<double>& emit1,
                       const std::vector<std::int32_t>& positions, std::size_t first, std::size_t count,
                       const HmmTransitions& transitions, std::vector<double>& posterior);

}  // namespace korvan::tools
