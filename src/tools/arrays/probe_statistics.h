#pragma once
// Per-probe statistics of a comparison of array groups: a moderated t
// (Smyth 2004): each probe's variance, pooled within its common-variance
// group, is shrunk towards a prior fitted to all probes of the library by
// empirical Bayes; and the fold change, the difference of the group means
// on the transformed scale.

#include <vector>

#include "arrays/peaks_arguments.h"

namespace korvan::tools {

struct ProbeStatistics {
  std::vector<double> t;   // the smallest t over the pattern's comparisons; NaN when not computable
  std::vector<double> fc;  // the difference of means of that comparison
  std::vector<double> df;  // degrees of freedom of that t (infinity when exact)
};

struct StatisticsDesign {
  std::vector<int> arrayGroups;  // the group of each array, from 1
  std::vector<int> varianceSet;  // per group (index = group), the common-variance set it belongs to
  std::vector<Contrast> contrasts;
};

// Groups left out of every [Common Variance Groups] line get a set of their own.
StatisticsDesign MakeDesign(const PeaksArguments& arguments);

// VALUES[array][probe], NaN for missing. Without replicates in any set
// (no degrees of freedom for a variance), the t of a comparison is its
// difference divided by the difference's robust spread over all probes
// (1.4826 MAD), with infinite degrees of freedom.
ProbeStatistics ComputeProbeStatistics(const std::vector<std::vector<double>>& values, const StatisticsDesign& design);

// P(T >= t) for Student's t with DF degrees of freedom (normal when infinite).
double UpperTailT(double t, double df);

// limma's fitFDist: the prior degrees of freedom d0 and scale s0^2 of
// sample variances S2 with degrees of freedom DF. d0 is infinity when the
// variances vary no more than chance alone makes them.
struct VariancePrior {
  double d0 = 0, s02 = 0;
};
VariancePrior FitVariancePrior(const std::vector<double>& s2, const std::vector<double>& df);

}  // namespace korvan::tools
