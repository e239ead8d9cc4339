#pragma once
// What array_peaks scores each probe by: the moving average of the probe
// statistics (standardised when asked) or the HMM's posterior probability
// of enrichment; and the null regions its FDR methods count.

#include <cstdint>
#include <vector>

#include "arrays/array_fdr.h"
#include "arrays/array_peaks_input.h"
#include "arrays/array_regions.h"
#include "arrays/peaks_arguments.h"
#include "arrays/probe_statistics.h"
#include "arrays/tiling_hmm.h"

namespace korvan::tools {

class ProbeScorer {
 public:
  // The HMM's densities (by UMS) and transitions come from the observed
  // statistics and are kept for every null the FDR scores.
  ProbeScorer(const PeaksArguments& arguments, const ProbeTable& table, const ProbeStatistics& observed);

  // MA or posterior per probe for the statistics T (one per probe of the table).
  std::vector<double> Score(const std::vector<double>& t) const;
  double cutoff() const { return cutoff_; }
  // The regions of SCORES, in probe order.
  std::vector<ProbeRegion> Regions(const std::vector<double>& scores) const;
  // The highest score of each region.
  std::vector<double> RegionScores(const std::vector<double>& scores) const;

  const std::vector<ProbeRange>& ranges() const { return ranges_; }
  const std::vector<double>& pvalues() const { return pvalues_; }
  const UmsDensities& densities() const { return ums_; }
  double statisticMode() const { return tMode_; }

 private:
  const PeaksArguments& arguments_;
  const std::vector<std::int32_t>& positions_;
  std::vector<ProbeRange> ranges_;
  std::vector<double> pvalues_;
  UmsDensities ums_;
  HmmTransitions transitions_;
  RegionRules rules_;
  double cutoff_ = 0, tMode_ = 0;
  bool againstConstants_ = false;  // every comparison of the pattern is with a constant
};

// The null region scores of the left tail: the probe statistics mirrored
// around their mode (for MA the scores themselves around theirs), scored
// and cut as the observed.
std::vector<double> LeftTailNullScores(const ProbeScorer& scorer, const ProbeStatistics& observed,
                                       const std::vector<double>& scores, bool movingAverage);

// The null region scores of PERMUTATIONS relabellings of the arrays within
// the exchangeable groups (arrays compared with a constant are also
// reflected around it at random), all permutations' scores together.
std::vector<double> PermutationNullScores(const ProbeScorer& scorer, const ProbeTable& table,
                                          const StatisticsDesign& design, const PeaksArguments& arguments);

// UMS's FDR of MA regions with the scores REGIONSCORES: the null of the MA
// from the probes whose neighbours look null, selected by the neighbours'
// MA (standardised, against the normal), whose windows the offset keeps
// apart from the probe's own; FDR(s) = null share x probes x P_G0(MA >= s)
// / probes with MA >= s, read at each region's highest MA.
std::vector<double> MovingAverageUmsFdr(const ProbeScorer& scorer, const std::vector<double>& scores,
                                        const std::vector<double>& regionScores, const PeaksArguments& arguments);

}  // namespace korvan::tools
