/*
 * Builds the transition probabilities of a two-state chain and runs a scaled forward-backward pass
 * over one stretch of probes to give each probe its posterior probability of the enriched state.
 * MakeTransitions derives the entry rate from the exit rate and the long-run enriched share.
 * PosteriorEnriched restarts the chain at the stretch's first probe and after every gap wider than
 * maxGap, then writes into posterior at the same indices as the inputs, so posterior must already
 * hold at least first + count entries.
 */
#include "arrays/tiling_hmm.h"

#include <algorithm>
#include <array>

namespace korvan::tools {

HmmTransitions MakeTransitions(int expected, double enriched, std::int64_t maxGap) {
  HmmTransitions transitions;
  // An expected run of 28 gives leave = 1/28; any value below 1 is treated as 1.
  transitions.leave = 1.0 / std::max(expected, 1);
  // Clamping keeps 1 - enriched away from zero and enter no larger than leave.
  enriched = std::clamp(enriched, 1e-6, 0.5);
  // Stationary: enriched * leave = (1 - enriched) * enter.
  transitions.enter = std::min(1.0, transitions.leave * enriched / (1 - enriched));
  transitions.initialEnriched = enriched;
  transitions.maxGap = maxGap;
  return transitions;
}

void PosteriorEnriched(const std::vector<double>& emit0, const std::vector<double>& emit1,
                       const std::vector<std::int32_t>& positions, std::size_t first, std::size_t count,
                       const HmmTransitions& transitions, std::vector<double>& posterior) {
  using Pair = std::array<double, 2>;
  const double start[2] = {1 - transitions.initialEnriched, transitions.initialEnriched};
  const double move[2][2] = {{1 - transitions.enter, transitions.enter}, {transitions.leave, 1 - transitions.leave}};
  const auto breaks = [&](std::size_t i) {  // whether probe i starts a chain anew
    // positions[i - 1] is read only when i > first.
    return i == first || positions[i] - positions[i - 1] > transitions.maxGap;
  };
  // Scaled forward and backward passes: each step's pair sums to 1.
  std::vector<Pair> forward(count), backward(count);
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t i = first + k;
    Pair prior;
    for (int s = 0; s < 2; ++s) {
      // Probe 0 of the stretch always breaks, so forward[k - 1] is read only when it exists.
      prior[s] = breaks(i) ? start[s] : forward[k - 1][0] * move[0][s] + forward[k - 1][1] * move[1][s];
    }
    Pair f = {prior[0] * emit0[i], prior[1] * emit1[i]};
    const double total = f[0] + f[1];
    // When both densities are zero, the prior is carried forward to avoid dividing by zero.
    forward[k] = total > 0 ? Pair{f[0] / total, f[1] / total} : prior;
  }
  for (std::size_t k = count; k-- > 0;) {
    const std::size_t i = first + k;
    // The last probe, or one whose successor starts a new chain, gets a flat backward pair, so
    // separate chains do not influence each other.
    if (k + 1 == count || breaks(i + 1)) {
      backward[k] = {1.0, 1.0};
      continue;
    }
    const Pair& next = backward[k + 1];
    const double e0 = emit0[i + 1] * next[0], e1 = emit1[i + 1] * next[1];
    Pair b = {move[0][0] * e0 + move[0][1] * e1, move[1][0] * e0 + move[1][1] * e1};
    const double total = b[0] + b[1];
    backward[k] = total > 0 ? Pair{b[0] / total, b[1] / total} : Pair{1.0, 1.0};
  }
  for (std::size_t k = 0; k < count; ++k) {
    const double p0 = forward[k][0] * backward[k][0], p1 = forward[k][1] * backward[k][1];
    // The per-step scaling factors cancel in this ratio; a zero total gives 0.
    posterior[first + k] = p0 + p1 > 0 ? p1 / (p0 + p1) : 0.0;
  }
}

}  // namespace korvan::tools
