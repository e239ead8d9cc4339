/*
 * Fits Poisson and negative binomial background models to a histogram of reads per window. Only
 * windows with at most a limit of reads are used, and each model is renormalised over 0..limit so
 * that it matches the cut data. BulkLimit picks that limit from the cumulative histogram. Each fit
 * starts from the bulk's mean and maximises the truncated log-likelihood by golden-section search;
 * the negative binomial nests a search over the mean inside a search over log size. The
 * probability functions then evaluate a fitted model, and "at least k" is one minus the summed
 * terms below k.
 */
#include "peaks/count_models.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

namespace korvan::tools {

namespace {

constexpr double kBulkShare = 0.99;
constexpr std::uint64_t kSmallestLimit = 3;
constexpr int kSearchSteps = 100;

double LogPoisson(double mean, std::uint64_t k) {
  const double kk = static_cast<double>(k);
  // A mean of zero puts all mass on 0, and the guard keeps log(0) out of the formula.
  if (mean <= 0) return k == 0 ? 0.0 : -INFINITY;
  return kk * std::log(mean) - mean - std::lgamma(kk + 1.0);
}

double LogNegativeBinomial(double mean, double size, std::uint64_t k) {
  const double kk = static_cast<double>(k);
  // Taking logs through lgamma keeps large k and size from overflowing; as size grows the terms
  // approach the Poisson ones.
  return std::lgamma(kk + size) - std::lgamma(size) - std::lgamma(kk + 1.0) + size * std::log(size / (size + mean)) +
         kk * std::log(mean / (size + mean));
}

// The log-likelihood of the windows with at most LIMIT reads under a
// distribution truncated at LIMIT.
double TruncatedLogLikelihood(const CountHistogram& histogram, std::uint64_t limit,
                              const std::function<double(std::uint64_t)>& logProbability) {
  // Subtracting windows times log(inside) divides each probability by the model's mass on
  // 0..limit; if that mass is 0.9, each window's log-probability rises by -log(0.9).
  double likelihood = 0, inside = 0, windows = 0;
  for (std::uint64_t k = 0; k <= limit && k < histogram.size(); ++k) {
    const double p = logProbability(k);
    inside += std::exp(p);
    if (histogram[k] == 0) continue;
    likelihood += static_cast<double>(histogram[k]) * p;
    windows += static_cast<double>(histogram[k]);
  }
  // Counts up to the limit that lie past the histogram's end hold no windows but still belong to
  // the truncated mass.
  for (std::uint64_t k = histogram.size(); k <= limit; ++k) inside += std::exp(logProbability(k));
  return likelihood - windows * std::log(inside);
}

// The maximum of a function taken to have one peak on [low, high].
double GoldenSection(double low, double high, const std::function<double(double)>& f) {
  // Each step shrinks the bracket by this ratio (about 0.618), so 100 steps shrink it about
  // 1e21-fold, far below double precision for any bracket used here.
  const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
  double a = low, b = high;
  double c = b - ratio * (b - a), d = a + ratio * (b - a);
  double fc = f(c), fd = f(d);
  for (int i = 0; i < kSearchSteps; ++i) {
    // The maximum then lies in [a, d]; the old c becomes the new d, so each step evaluates f only
    // once.
    if (fc >= fd) {
      b = d, d = c, fd = fc;
      c = b - ratio * (b - a), fc = f(c);
    } else {
      a = c, c = d, fc = fd;
      d = a + ratio * (b - a), fd = f(d);
    }
  }
  return (a + b) / 2.0;
}

double BulkMean(const CountHistogram& histogram, std::uint64_t limit) {
  double sum = 0, windows = 0;
  for (std::uint64_t k = 0; k <= limit && k < histogram.size(); ++k) {
    sum += static_cast<double>(k) * static_cast<double>(histogram[k]);
    windows += static_cast<double>(histogram[k]);
  }
  return windows > 0 ? sum / windows : 0;
}

double AtLeast(std::uint64_t k, const std::function<double(std::uint64_t)>& probability) {
  double below = 0;
  for (std::uint64_t j = 0; j < k; ++j) below += probability(j);
  // The clamp absorbs rounding that pushes the summed lower terms slightly above 1.
  return std::max(0.0, 1.0 - below);
}

}  // namespace

// An empty histogram gives a total of 0, and the search ends at k = 0, so the result is the floor
// of 3.
std::uint64_t BulkLimit(const CountHistogram& histogram) {
  const double windows = static_cast<double>(std::accumulate(histogram.begin(), histogram.end(), std::uint64_t{0}));
  double seen = 0;
  std::uint64_t k = 0;
  for (; k < histogram.size(); ++k) {
    seen += static_cast<double>(histogram[k]);
    // This stops at the first count whose cumulative share reaches 99%; for {50, 30, 15, 4, 1} the
    // shares are 50, 80, 95 and 99, so k = 3.
    if (seen >= kBulkShare * windows) break;
  }
  return std::max(k, kSmallestLimit);
}

PoissonFit FitPoisson(const CountHistogram& histogram, std::uint64_t limit) {
  const double mean = BulkMean(histogram, limit);
  // A zero bulk mean means every bulk window is empty, so the degenerate fit is returned without a
  // search.
  if (mean <= 0) return {0};
  const auto likelihood = [&](double m) {
    return TruncatedLogLikelihood(histogram, limit, [m](std::uint64_t k) { return LogPoisson(m, k); });
  };
  // The bracket runs from a quarter of the bulk mean to four times it plus 1, and the +1 keeps the
  // bracket wide when the mean is near 0.
  return {GoldenSection(mean / 4.0, 4.0 * mean + 1.0, likelihood)};
}

NegativeBinomialFit FitNegativeBinomial(const CountHistogram& histogram, std::uint64_t limit) {
  const double mean = BulkMean(histogram, limit);
  // This is the degenerate case, with size set to 1 only so that it is positive.
  if (mean <= 0) return {0, 1};
  const auto bestMean = [&](double size) {
    return GoldenSection(mean / 4.0, 4.0 * mean + 1.0, [&](double m) {
      return TruncatedLogLikelihood(histogram, limit,
                                    [m, size](std::uint64_t k) { return LogNegativeBinomial(m, size, k); });
    });
  };
  // The size on a log scale, from strong overdispersion to almost Poisson.
  const double logSize = GoldenSection(std::log(0.01), std::log(1e4), [&](double ls) {
    const double size = std::exp(ls);
    // For each size the mean is first re-optimised, so the outer search maximises the profile
    // likelihood over size.
    const double m = bestMean(size);
    return TruncatedLogLikelihood(histogram, limit,
                                  [m, size](std::uint64_t k) { return LogNegativeBinomial(m, size, k); });
  });
  const double size = std::exp(logSize);
  // The outer search keeps only the size, so the best mean is searched once more at that size.
  return {bestMean(size), size};
}

double PoissonProbability(const PoissonFit& fit, std::uint64_t k) { return std::exp(LogPoisson(fit.mean, k)); }

double PoissonAtLeast(const PoissonFit& fit, std::uint64_t k) {
  return AtLeast(k, [&](std::uint64_t j) { return PoissonProbability(fit, j); });
}

double NegativeBinomialProbability(const NegativeBinomialFit& fit, std::uint64_t k) {
  // This mirrors LogPoisson's zero-mean case, which LogNegativeBinomial would otherwise send
  // through log(0).
  if (fit.mean <= 0) return k == 0 ? 1.0 : 0.0;
  return std::exp(LogNegativeBinomial(fit.mean, fit.size, k));
}

double NegativeBinomialAtLeast(const NegativeBinomialFit& fit, std::uint64_t k) {
  return AtLeast(k, [&](std::uint64_t j) { return NegativeBinomialProbability(fit, j); });
}

}  // namespace korvan::tools
