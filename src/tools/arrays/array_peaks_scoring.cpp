/*
 * Scores probes either by the moving average of their statistics or by an HMM posterior of
 * enrichment, cuts the scores into regions one sequence at a time, and builds the null region
 * scores that the FDR methods count. ProbeScorer's constructor fixes all fitted state from the
 * observed statistics: sequence ranges, p-values, the mode of t, region rules and, for the HMM,
 * UMS densities and transitions refined pass by pass. Score, Regions and RegionScores then reuse
 * that state unchanged on observed, mirrored or permuted statistics. The scorer keeps references
 * to the arguments and to the table's positions, so both must outlive it.
 */
#include "arrays/array_peaks_scoring.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <limits>
#include <random>

#include "arrays/moving_average.h"

namespace korvan::tools {

namespace {

// Upper limit on redrawing a permutation that reproduces the observed design; after the last
// attempt that draw is used as it is.
constexpr int kDrawAttempts = 100;
// Upper limit on the passes that refit the densities and the enriched share.
constexpr int kSharePasses = 30;
// Floor of the enriched share; with the ceiling of 0.5 used below, the share stays within [0.001,
// 0.5].
constexpr double kLeastEnrichedShare = 0.001;

bool IsMovingAverage(const PeaksArguments& arguments) { return arguments.method == CombineMethod::kMovingAverage; }

// A uniform index below N from the generator, the same on every library.
std::size_t Below(std::mt19937_64& random, std::size_t n) { return static_cast<std::size_t>(random() % n); }

}  // namespace

// The ranges are taken first because both the HMM fit and every later score or region search run
// within one sequence at a time.
ProbeScorer::ProbeScorer(const PeaksArguments& arguments, const ProbeTable& table, const ProbeStatistics& observed)
    : arguments_(arguments), positions_(table.positions) {
  for (const auto& sequence : table.sequences) ranges_.push_back({sequence.first, sequence.count});
  // One upper-tail p-value per probe, from its t and its own degrees of freedom.
  for (std::size_t i = 0; i < observed.t.size(); ++i) pvalues_.push_back(UpperTailT(observed.t[i], observed.df[i]));
  // Centre for mirroring the statistics in LeftTailNullScores and the fill for statistics that
  // come out NaN in a permutation.
  tMode_ = NullCentre(observed.t);
  // True only when every contrast has a constant on one side; with no contrasts at all, all_of
  // also gives true.
  againstConstants_ = std::all_of(arguments.contrasts.begin(), arguments.contrasts.end(), [](const Contrast& c) {
    return c.high.isConstant() || c.low.isConstant();
  });
  // Filled in RegionRules field order: maxGap, then maxFailingRun, minLength and minPassingRun.
  rules_ = {arguments.maxGap, arguments.maxInsignificantRun, arguments.minLength, arguments.minSignificantProbes};
  // The moving average needs only its cut-off; ums_ and transitions_ keep their defaults and Score
  // never reads them on this path.
  if (IsMovingAverage(arguments)) {
    cutoff_ = arguments.maCutoff;
    return;
  }
  cutoff_ = arguments.posteriorCutoff;
  ums_ = EstimateUms(observed.t, pvalues_, ranges_,
                     {arguments.selectionOffset, arguments.g0Selection, arguments.g1Selection, arguments.gridSize});
  // Baum-Welch from UMS's start: the densities refitted with the
  // posteriors as weights and the share of enriched probes (which sets how
  // often the chain enters the enriched state) set to the mean posterior,
  // until that share settles. The expected run of enriched probes stays as
  // given. UMS alone runs low where G0 holds weakly enriched probes.
  double enriched = std::clamp(1 - ums_.nullShare(), kLeastEnrichedShare, 0.5);
  // If UMS finds no enriched component, no pass runs and the transitions come from the starting
  // share alone; for example a null share of 0.9 gives 0.1.
  for (int pass = 0; pass < kSharePasses && ums_.hasEnriched(); ++pass) {
    // Rebuilt on each pass so that Score below uses the current share.
    transitions_ = MakeTransitions(arguments.expectedLength, enriched, arguments.maxGap);
    const std::vector<double> posterior = Score(observed.t);
    double mean = 0;
    for (const double p : posterior) mean += p;
    // The max with 1 avoids dividing by zero when there are no probes; the clamp uses the same
    // range as the starting share.
    mean = std::clamp(mean / std::max<double>(1.0, static_cast<double>(posterior.size())), kLeastEnrichedShare, 0.5);
    // Once the share moves by less than 1e-4 the loop stops without one more refit, so the
    // densities stay those that gave this posterior.
    const bool settled = std::abs(mean - enriched) < 1e-4;
    enriched = mean;
    if (settled) break;
    ums_.Refit(observed.t, posterior);
  }
  // Built from the last share; when all passes run out, the densities have just been refitted but
  // the share is that of the last pass.
  transitions_ = MakeTransitions(arguments.expectedLength, enriched, arguments.maxGap);
}

std::vector<double> ProbeScorer::Score(const std::vector<double>& t) const {
  std::vector<double> scores(t.size(), 0.0);
  // Each range writes only its own probes into scores, so the windows never reach across
  // sequences; probes in no range keep 0.
  if (IsMovingAverage(arguments_)) {
    for (const auto& range : ranges_) {
      MovingAverage(positions_, t, range.first, range.count, arguments_.halfWindowProbes, arguments_.halfWindowBp,
                    scores);
    }
    if (arguments_.standardize) {
      // Centred on the empirical null (the mode), which takes out a shift
      // of a whole array that normalisation left; but a comparison with a
      // constant is absolute, so there 0 stays the centre.
      const NullShape null = EstimateNull(scores);
      const double centre = againstConstants_ ? 0.0 : null.mode;
      // For example centre 0.2 and spread 0.5 take a score of 1.2 to 2.0.
      for (double& x : scores) x = (x - centre) / null.spread;
    }
    return scores;
  }
  // Emission densities of each probe's t under the null (G0) and the enriched (G1) component.
  std::vector<double> emit0(t.size()), emit1(t.size());
  for (std::size_t i = 0; i < t.size(); ++i) {
    emit0[i] = ums_.Density0(t[i]);
    emit1[i] = ums_.Density1(t[i]);
  }
  for (const auto& range : ranges_) {
    PosteriorEnriched(emit0, emit1, positions_, range.first, range.count, transitions_, scores);
  }
  return scores;
}

// A NaN score compares false and so never passes the cut-off.
std::vector<ProbeRegion> ProbeScorer::Regions(const std::vector<double>& scores) const {
  std::vector<bool> pass(scores.size());
  for (std::size_t i = 0; i < scores.size(); ++i) pass[i] = scores[i] >= cutoff_;
  std::vector<ProbeRegion> regions;
  // Regions are collected range by range, so they come out in probe order when the ranges do.
  for (const auto& range : ranges_) {
    for (const auto& region : FindRegions(positions_, pass, range.first, range.count, rules_)) regions.push_back(region);
  }
  return regions;
}

std::vector<double> ProbeScorer::RegionScores(const std::vector<double>& scores) const {
  std::vector<double> best;
  for (const auto& region : Regions(scores)) {
    // The maximum covers first through last inclusive, failing probes between them included; the
    // +1 makes the end exclusive for max_element.
    best.push_back(*std::max_element(scores.begin() + static_cast<std::ptrdiff_t>(region.first),
                                     scores.begin() + static_cast<std::ptrdiff_t>(region.last) + 1));
  }
  return best;
}

std::vector<double> LeftTailNullScores(const ProbeScorer& scorer, const ProbeStatistics& observed,
                                       const std::vector<double>& scores, bool movingAverage) {
  if (movingAverage) {
    // MA path: the scores themselves are reflected about their own mode (mode 0.2 takes -1.0 to
    // 1.4) and cut into regions without rescoring.
    const double mode = NullCentre(scores);
    std::vector<double> mirrored(scores.size());
    for (std::size_t i = 0; i < scores.size(); ++i) mirrored[i] = 2 * mode - scores[i];
    return scorer.RegionScores(mirrored);
  }
  std::vector<double> mirrored(observed.t.size());
  // HMM path: t is reflected about the observed mode and rescored with the densities and
  // transitions fitted on the observed data.
  for (std::size_t i = 0; i < mirrored.size(); ++i) mirrored[i] = 2 * scorer.statisticMode() - observed.t[i];
  return scorer.RegionScores(scorer.Score(mirrored));
}

std::vector<double> PermutationNullScores(const ProbeScorer& scorer, const ProbeTable& table,
                                          const StatisticsDesign& design, const PeaksArguments& arguments) {
  // The exchangeable set of each group; groups on no line keep their arrays.
  std::vector<int> setOf(design.varianceSet.size(), -1);
  // Maps each group to the index of its exchangeable line; groups on no line keep -1 and are never
  // shuffled, and a group listed on several lines takes the last.
  for (std::size_t line = 0; line < arguments.exchangeableGroups.size(); ++line) {
    for (const int g : arguments.exchangeableGroups[line]) setOf[static_cast<std::size_t>(g)] = static_cast<int>(line);
  }
  // The constant each group is compared with, if any: its arrays may be reflected.
  std::vector<double> constant(design.varianceSet.size(), std::nan(""));
  // Only a group compared directly with a constant gets an entry; a contrast with two groups or
  // two constants leaves NaN.
  for (const auto& c : design.contrasts) {
    if (!c.high.isConstant() && c.low.isConstant()) constant[static_cast<std::size_t>(c.high.group)] = c.low.constant;
    if (!c.low.isConstant() && c.high.isConstant()) constant[static_cast<std::size_t>(c.low.group)] = c.high.constant;
  }
  // A draw that gives back the observed labels (and flips nothing) is
  // drawn again: with few arrays it is likely and is no null at all.
  const auto one = [&](int r) {
    // Seeded by the permutation index alone, so a permutation's result does not depend on which
    // thread draws it.
    std::mt19937_64 random(PermutationSeed(arguments.seed, r));
    StatisticsDesign permuted = design;
    std::vector<bool> flip(design.arrayGroups.size(), false);
    for (int attempt = 0; attempt < kDrawAttempts; ++attempt) {
      // Reset to the observed labels on each attempt so that shuffles do not build on the rejected
      // draw.
      permuted.arrayGroups = design.arrayGroups;
      for (std::size_t line = 0; line < arguments.exchangeableGroups.size(); ++line) {
        std::vector<std::size_t> arrays;
        for (std::size_t a = 0; a < design.arrayGroups.size(); ++a) {
          if (setOf[static_cast<std::size_t>(design.arrayGroups[a])] == static_cast<int>(line)) arrays.push_back(a);
        }
        // Fisher-Yates over this line's arrays: for k from the count down to 2, slot k-1 swaps
        // with a uniform slot below k.
        for (std::size_t k = arrays.size(); k > 1; --k) {
          std::swap(permuted.arrayGroups[arrays[k - 1]], permuted.arrayGroups[arrays[Below(random, k)]]);
        }
      }
      bool flipped = false;
      for (std::size_t a = 0; a < flip.size(); ++a) {
        // A coin is tossed only for arrays whose new group is compared with a constant.
        flip[a] = !std::isnan(constant[static_cast<std::size_t>(permuted.arrayGroups[a])]) && Below(random, 2) == 1;
        flipped |= flip[a];
      }
      // Accepted as soon as any array flips or any label differs from the observed design.
      if (flipped || permuted.arrayGroups != design.arrayGroups) break;
    }
    // Reflection works on this copy; the table itself stays as observed.
    std::vector<std::vector<double>> values = table.values;
    for (std::size_t a = 0; a < values.size(); ++a) {
      const double c = constant[static_cast<std::size_t>(permuted.arrayGroups[a])];
      if (!flip[a]) continue;
      // Reflected about the constant: with c = 0 a value of 1.5 becomes -1.5.
      for (double& x : values[a]) x = 2 * c - x;
    }
    std::vector<double> t = ComputeProbeStatistics(values, permuted).t;
    for (double& x : t) {
      // A statistic that cannot be computed is set to the observed mode, where it counts as null.
      if (std::isnan(x)) x = scorer.statisticMode();
    }
    return scorer.RegionScores(scorer.Score(t));
  };
  // Two threads over the permutations; each is seeded by its index alone.
  std::vector<std::vector<double>> perPermutation(static_cast<std::size_t>(arguments.permutations));
  // Odd permutations run on a second thread and even ones on this one; get waits for it and
  // rethrows anything it threw.
  auto odd = std::async(std::launch::async, [&] {
    for (int r = 1; r < arguments.permutations; r += 2) perPermutation[static_cast<std::size_t>(r)] = one(r);
  });
  for (int r = 0; r < arguments.permutations; r += 2) perPermutation[static_cast<std::size_t>(r)] = one(r);
  odd.get();
  std::vector<double> all;
  for (const auto& scores : perPermutation) all.insert(all.end(), scores.begin(), scores.end());
  return all;
}

std::vector<double> MovingAverageUmsFdr(const ProbeScorer& scorer, const std::vector<double>& scores,
                                        const std::vector<double>& regionScores, const PeaksArguments& arguments) {
  const NullShape null = EstimateNull(scores);
  std::vector<double> selection(scores.size());
  for (std::size_t i = 0; i < scores.size(); ++i) {
    // Selection p-values from the standardised score against the normal, which is what an infinite
    // df gives.
    selection[i] = UpperTailT((scores[i] - null.mode) / null.spread, std::numeric_limits<double>::infinity());
  }
  const UmsDensities ums = EstimateUms(scores, selection, scorer.ranges(),
                                       {arguments.selectionOffset, arguments.g0Selection, arguments.g1Selection,
                                        arguments.gridSize});
  // Sorted so that the number of probes with score >= s is a single lower_bound.
  std::vector<double> sorted = scores;
  std::sort(sorted.begin(), sorted.end());
  const double probes = static_cast<double>(sorted.size());
  return RegionQValues(regionScores, [&](double s) {
    const double called = static_cast<double>(sorted.end() - std::lower_bound(sorted.begin(), sorted.end(), s));
    // For example null share 0.9, 10000 probes, a G0 tail of 0.001 and 30 probes called gives 0.9
    // x 10000 x 0.001 / 30 = 0.3; with no probe at or above s the FDR is 0.
    return called > 0 ? ums.nullShare() * probes * ums.NullUpperTail(s) / called : 0.0;
  });
}

}  // namespace korvan::tools
