/*
 * Computes, per probe, a moderated t statistic and a difference of means for each contrast of a
 * pattern, and keeps the weakest contrast. MakeDesign maps each group to a common-variance set.
 * ComputeProbeStatistics averages each group's present values, pools residual sums of squares per
 * set, shrinks them towards the prior that FitVariancePrior fits to the set's probes, and divides
 * each contrast's difference by its standard error. Contrasts that touch a set whose prior scale
 * is not positive instead divide by a robust spread of the differences over all probes. UpperTailT
 * turns a t and its degrees of freedom into a one-sided tail probability.
 */
#include "arrays/probe_statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "peaks/binomial_test.h"

namespace korvan::tools {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// Recurrence up to x >= 6, then the asymptotic series.
double Digamma(double x) {
  // Each step down uses digamma(x) = digamma(x + 1) - 1/x, so the series is only evaluated at x >=
  // 6. x must be positive; the callers pass df/2 only after checking df > 0.
  double shift = 0;
  for (; x < 6; x += 1) shift -= 1 / x;
  const double f = 1 / (x * x);
  return shift + std::log(x) - 0.5 / x - f * (1.0 / 12 - f * (1.0 / 120 - f * (1.0 / 252)));
}

double Trigamma(double x) {
  double shift = 0;
  // Shifts up with trigamma(x) = trigamma(x + 1) + 1/x^2.
  for (; x < 6; x += 1) shift += 1 / (x * x);
  const double f = 1 / (x * x);
  return shift + 1 / x + f / 2 + f / x * (1.0 / 6 - f * (1.0 / 30 - f * (1.0 / 42 - f / 30)));
}

double Tetragamma(double x) {
  double shift = 0;
  // Shifts up with tetragamma(x) = tetragamma(x + 1) - 2/x^3.
  for (; x < 6; x += 1) shift -= 2 / (x * x * x);
  const double f = 1 / (x * x);
  return shift - f - f / x - f * f / 2 + f * f * f * (1.0 / 6 - f * (1.0 / 6 - f * 0.3));
}

// The x with Trigamma(x) = Y, by limma's Newton iteration.
double TrigammaInverse(double y) {
  // At the extremes trigamma(x) behaves like 1/x^2 for small x and 1/x for large x, so these
  // closed forms stand in for the iteration.
  if (y > 1e7) return 1 / std::sqrt(y);
  if (y < 1e-6) return 1 / y;
  double x = 0.5 + 1 / y;
  for (int i = 0; i < 50; ++i) {
    const double tri = Trigamma(x);
    // Newton's step, taken on 1/trigamma(x) rather than on trigamma itself.
    const double step = tri * (1 - tri / y) / Tetragamma(x);
    x += step;
    // The loop stops once the relative step, counted as a decrease, is under 1e-8, or after 50
    // iterations.
    if (-step / x < 1e-8) break;
  }
  return x;
}

// Takes its argument by value so that nth_element reorders a copy. An empty input gives NaN.
double Median(std::vector<double> values) {
  if (values.empty()) return kMissing;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  double m = *middle;
  // After nth_element, the lower middle is the largest element before middle. For {4, 1, 3, 2},
  // middle holds 3, the largest before it is 2, and the result is 2.5.
  if (values.size() % 2 == 0) m = (m + *std::max_element(values.begin(), middle)) / 2;
  return m;
}

// Per group and probe: the count and mean of the present values.
struct GroupMeans {
  std::vector<std::vector<int>> n;
  std::vector<std::vector<double>> mean;
};

}  // namespace

// NaN t gives NaN.
double UpperTailT(double t, double df) {
  if (std::isnan(t)) return kMissing;
  // When df is 1e7 or more, infinite or NaN, the negated comparison is true and the normal tail is
  // used.
  if (!(df < 1e7)) return 0.5 * std::erfc(t / std::sqrt(2.0));
  // The exponential of LogIncompleteBeta(df/2, 1/2, df/(df + t^2)), halved, is taken as the tail
  // beyond |t|. A t of zero or below gets its complement.
  const double half = 0.5 * std::exp(LogIncompleteBeta(df / 2, 0.5, df / (df + t * t)));
  return t > 0 ? half : 1 - half;
}

VariancePrior FitVariancePrior(const std::vector<double>& s2, const std::vector<double>& df) {
  std::vector<double> e;
  double trigammaMean = 0;
  for (std::size_t i = 0; i < s2.size(); ++i) {
    // Probes with a variance or df that is zero, negative or NaN are skipped, because every NaN
    // comparison is false.
    if (!(s2[i] > 0) || !(df[i] > 0)) continue;
    e.push_back(std::log(s2[i]) - Digamma(df[i] / 2) + std::log(df[i] / 2));
    trigammaMean += Trigamma(df[i] / 2);
  }
  // With no usable probe, the prior is an infinite d0 and a scale of 0. ComputeProbeStatistics
  // reads that as a set whose variance cannot be estimated.
  if (e.empty()) return {kInfinity, 0};
  trigammaMean /= static_cast<double>(e.size());
  double mean = 0;
  for (const double x : e) mean += x;
  mean /= static_cast<double>(e.size());
  double spread = 0;
  for (const double x : e) spread += (x - mean) * (x - mean);
  // Subtracts the mean trigamma, the part of the spread that sampling alone explains. With fewer
  // than two values, no excess spread is left.
  spread = e.size() < 2 ? 0 : spread / static_cast<double>(e.size() - 1) - trigammaMean;
  if (!(spread > 0)) {
    // All probes share one variance: the pooled estimate, as limma takes.
    double pooled = 0, weight = 0;
    for (std::size_t i = 0; i < s2.size(); ++i) {
      if (!(s2[i] > 0) || !(df[i] > 0)) continue;
      pooled += df[i] * s2[i];
      weight += df[i];
    }
    // Only probes that passed the same test count, so weight is positive here.
    return {kInfinity, pooled / weight};
  }
  // d0 solves trigamma(d0/2) = excess spread, and s0^2 undoes the expected shift of log s2.
  const double d0 = 2 * TrigammaInverse(spread);
  return {d0, std::exp(mean + Digamma(d0 / 2) - std::log(d0 / 2))};
}

StatisticsDesign MakeDesign(const PeaksArguments& arguments) {
  StatisticsDesign design;
  for (const auto& sample : arguments.samples) design.arrayGroups.push_back(sample.group);
  // Index 0 is unused because groups count from 1; -1 marks a group not yet placed.
  design.varianceSet.assign(static_cast<std::size_t>(arguments.groups) + 1, -1);
  int sets = 0;
  for (const auto& line : arguments.varianceGroups) {
    // A group named on two lines ends up in the later line's set.
    for (const int g : line) design.varianceSet[static_cast<std::size_t>(g)] = sets;
    ++sets;
  }
  for (std::size_t g = 1; g < design.varianceSet.size(); ++g) {
    // Groups left over get new sets in group order. With 3 groups and varianceGroups {{1,3}},
    // groups 1 and 3 take set 0 and group 2 takes set 1.
    if (design.varianceSet[g] < 0) design.varianceSet[g] = sets++;
  }
  design.contrasts = arguments.contrasts;
  return design;
}

ProbeStatistics ComputeProbeStatistics(const std::vector<std::vector<double>>& values, const StatisticsDesign& design) {
  const std::size_t probes = values.empty() ? 0 : values[0].size();
  const std::size_t groups = design.varianceSet.size();
  // Requires at least one group, so that the range from index 1 is not empty.
  const int sets = *std::max_element(design.varianceSet.begin() + 1, design.varianceSet.end()) + 1;

  GroupMeans means{std::vector<std::vector<int>>(groups, std::vector<int>(probes, 0)),
                   std::vector<std::vector<double>>(groups, std::vector<double>(probes, 0.0))};
  for (std::size_t a = 0; a < values.size(); ++a) {
    const auto g = static_cast<std::size_t>(design.arrayGroups[a]);
    for (std::size_t p = 0; p < probes; ++p) {
      if (std::isnan(values[a][p])) continue;
      ++means.n[g][p];
      means.mean[g][p] += values[a][p];
    }
  }
  for (std::size_t g = 1; g < groups; ++g) {
    // A group with no present value at a probe gets a NaN mean, so every contrast using it goes
    // NaN there.
    for (std::size_t p = 0; p < probes; ++p) means.mean[g][p] = means.n[g][p] > 0 ? means.mean[g][p] / means.n[g][p] : kMissing;
  }
  // Pooled sample variances per common-variance set, then their shrinkage.
  std::vector<std::vector<double>> s2(static_cast<std::size_t>(sets), std::vector<double>(probes, 0.0));
  std::vector<std::vector<double>> d(static_cast<std::size_t>(sets), std::vector<double>(probes, 0.0));
  for (std::size_t a = 0; a < values.size(); ++a) {
    const auto g = static_cast<std::size_t>(design.arrayGroups[a]);
    const auto s = static_cast<std::size_t>(design.varianceSet[g]);
    for (std::size_t p = 0; p < probes; ++p) {
      if (std::isnan(values[a][p])) continue;
      // Residuals are measured from the array's own group mean and summed into its set.
      const double r = values[a][p] - means.mean[g][p];
      s2[s][p] += r * r;
    }
  }
  for (std::size_t g = 1; g < groups; ++g) {
    const auto s = static_cast<std::size_t>(design.varianceSet[g]);
    // Each group adds n - 1 degrees of freedom; a group with one or no value adds none.
    for (std::size_t p = 0; p < probes; ++p) d[s][p] += std::max(0, means.n[g][p] - 1);
  }
  std::vector<bool> estimable(static_cast<std::size_t>(sets), false);
  for (std::size_t s = 0; s < s2.size(); ++s) {
    for (std::size_t p = 0; p < probes; ++p) s2[s][p] = d[s][p] > 0 ? s2[s][p] / d[s][p] : kMissing;
    const VariancePrior prior = FitVariancePrior(s2[s], d[s]);
    estimable[s] = prior.s02 > 0;
    for (std::size_t p = 0; p < probes; ++p) {
      const bool own = d[s][p] > 0;
      if (std::isinf(prior.d0)) {
        s2[s][p] = prior.s02;
      } else if (own) {
        // The posterior variance is a df-weighted mean of the prior scale and the probe's own
        // pooled variance.
        s2[s][p] = (prior.d0 * prior.s02 + d[s][p] * s2[s][p]) / (prior.d0 + d[s][p]);
      } else {
        s2[s][p] = prior.s02;
      }
      // The total df is d0 plus the probe's own df, or infinite when the prior fixes the variance.
      d[s][p] = std::isinf(prior.d0) ? kInfinity : prior.d0 + d[s][p];
    }
  }

  ProbeStatistics result{std::vector<double>(probes, kMissing), std::vector<double>(probes, kMissing),
                         std::vector<double>(probes, kInfinity)};
  std::vector<double> diff(probes), t(probes), df(probes);
  std::vector<bool> incomplete(probes, false);
  for (const auto& contrast : design.contrasts) {
    const auto side = [&](const PatternTerm& term, std::size_t p) {
      return term.isConstant() ? term.constant : means.mean[static_cast<std::size_t>(term.group)][p];
    };
    bool robust = false;
    for (const auto* term : {&contrast.high, &contrast.low}) {
      // One side in a set without an estimable variance makes the whole contrast use the robust
      // scale.
      if (!term->isConstant()) robust |= !estimable[static_cast<std::size_t>(design.varianceSet[static_cast<std::size_t>(term->group)])];
    }
    for (std::size_t p = 0; p < probes; ++p) {
      diff[p] = side(contrast.high, p) - side(contrast.low, p);
      double variance = 0;
      df[p] = kInfinity;
      for (const auto* term : {&contrast.high, &contrast.low}) {
        if (term->isConstant() || robust) continue;
        const auto g = static_cast<std::size_t>(term->group);
        const auto s = static_cast<std::size_t>(design.varianceSet[g]);
        // The variance of a difference of means is the sum of s2/n over its group sides; a
        // constant side adds nothing.
        variance += means.n[g][p] > 0 ? s2[s][p] / means.n[g][p] : kMissing;
        // The contrast takes the smaller of its two sides' total df.
        df[p] = std::min(df[p], d[s][p]);
      }
      t[p] = robust ? diff[p] : diff[p] / std::sqrt(variance);
    }
    if (robust) {
      std::vector<double> present;
      for (const double x : diff) {
        if (!std::isnan(x)) present.push_back(x);
      }
      const double centre = Median(present);
      for (double& x : present) x = std::abs(x - centre);
      const double scale = 1.4826 * Median(present);
      // t still holds the raw differences here and is divided by 1.4826 times their MAD; the
      // median centre only sets the spread. A zero scale makes every probe NaN.
      for (double& x : t) x = scale > 0 ? x / scale : kMissing;
    }
    for (std::size_t p = 0; p < probes; ++p) {
      // Once a probe is NaN in any contrast, it stays marked through all later contrasts.
      if (std::isnan(t[p])) incomplete[p] = true;
      if (incomplete[p]) continue;
      // The smallest t over the contrasts wins, together with its difference and df. Between t
      // values of 3.1 and 1.4, the probe keeps 1.4.
      if (std::isnan(result.t[p]) || t[p] < result.t[p]) {
        result.t[p] = t[p];
        result.fc[p] = diff[p];
        result.df[p] = df[p];
      }
    }
  }
  // A probe with any comparison it cannot make has no statistic.
  for (std::size_t p = 0; p < probes; ++p) {
    // Only t and fc are cleared; df keeps whatever it last held.
    if (incomplete[p]) result.t[p] = result.fc[p] = kMissing;
  }
  return result;
}

}  // namespace korvan::tools
