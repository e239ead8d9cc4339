// The statistics under the ChIP-seq window tools: the binomial tails
// against closed forms, the background fits on histograms drawn from known
// distributions, the FDR table's lookup, and the merging of windows.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "peaks/binomial_test.h"
#include "peaks/count_models.h"
#include "peaks/fdr_table.h"
#include "peaks/peak_regions.h"
#include "peaks/window_grid.h"

namespace korvan::tools::test {
namespace {

double Score(double probability) { return -std::log10(probability); }

// ln P(X >= x) summed term by term, scaled by the first term so that
// nothing underflows.
double LogUpperTailBySum(int x, int n, double p) {
  const auto logTerm = [&](int k) {
    return std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0) + k * std::log(p) +
           (n - k) * std::log1p(-p);
  };
  const double largest = logTerm(std::max(x, static_cast<int>(n * p)));
  double sum = 0;
  for (int k = x; k <= n; ++k) sum += std::exp(logTerm(k) - largest);
  return largest + std::log(sum);
}

TEST(BinomialTail, MatchesClosedFormsAndDirectSums) {
  struct Case {
    double x, n, p, expected;
  };
  const Case cases[] = {
      {7, 7, 0.3, Score(std::pow(0.3, 7))},           // all reads in the sample: p^n
      {1, 12, 0.2, Score(1 - std::pow(0.8, 12))},     // at least one: 1 - (1-p)^n
      {15, 20, 0.5, -LogUpperTailBySum(15, 20, 0.5) / std::log(10.0)},
      {3, 40, 0.05, -LogUpperTailBySum(3, 40, 0.05) / std::log(10.0)},
      {0, 10, 0.5, 0},                                 // nothing to see
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(UpperTailScore(c.x, c.n, c.p), c.expected, 1e-9 * std::max(1.0, c.expected))
        << c.x << " of " << c.n << " at " << c.p;
  }
  // Far below the smallest double the score stays finite and exact.
  const double deep = UpperTailScore(1900, 2000, 0.5);
  EXPECT_NEAR(deep, -LogUpperTailBySum(1900, 2000, 0.5) / std::log(10.0), 1e-6 * deep);
  EXPECT_GT(deep, 400);
  EXPECT_EQ(UpperTailScore(5, 4, 0.5), std::numeric_limits<double>::infinity());
}

TEST(BinomialTail, LowerTailMirrorsTheUpperAndTwoSidedDoublesTheSmaller) {
  EXPECT_NEAR(LowerTailScore(3, 20, 0.4), UpperTailScore(17, 20, 0.6), 1e-12);
  EXPECT_NEAR(TwoSidedScore(15, 20, 0.5), UpperTailScore(15, 20, 0.5) - std::log10(2.0), 1e-12);
  EXPECT_NEAR(TwoSidedScore(5, 20, 0.5), TwoSidedScore(15, 20, 0.5), 1e-12);
  EXPECT_EQ(TwoSidedScore(10, 20, 0.5), 0);  // never above 1
}

// WINDOWS windows drawn (in expectation) from PROBABILITY, plus SITES
// windows of 60 reads that the bulk fit must not notice.
CountHistogram Histogram(double windows, const std::function<double(std::uint64_t)>& probability, int sites) {
  CountHistogram histogram(61, 0);
  for (std::uint64_t k = 0; k < 60; ++k) histogram[k] = static_cast<std::uint64_t>(std::llround(windows * probability(k)));
  histogram[60] = static_cast<std::uint64_t>(sites);
  return histogram;
}

TEST(BackgroundFit, RecoversTheModelsUnderPlantedSites) {
  const PoissonFit poisson{6.0};
  const CountHistogram fromPoisson =
      Histogram(1e7, [&](std::uint64_t k) { return PoissonProbability(poisson, k); }, 2000);
  EXPECT_NEAR(FitPoisson(fromPoisson, BulkLimit(fromPoisson)).mean, 6.0, 0.01);

  const NegativeBinomialFit nb{6.0, 3.0};
  const CountHistogram fromNb =
      Histogram(1e7, [&](std::uint64_t k) { return NegativeBinomialProbability(nb, k); }, 2000);
  const NegativeBinomialFit fitted = FitNegativeBinomial(fromNb, BulkLimit(fromNb));
  EXPECT_NEAR(fitted.mean, 6.0, 0.05);
  EXPECT_NEAR(fitted.size, 3.0, 0.1);
  // An overdispersed background is far heavier in its tail than Poisson's.
  EXPECT_GT(NegativeBinomialAtLeast(fitted, 30), 1000 * PoissonAtLeast({6.0}, 30));
}

TEST(FdrLookup, TakesTheLoosestThresholdWithinTheCutoff) {
  FdrTable table;
  table.levels = {{0.5, 0.9, 0.8}, {1.0, 0.2, 0.3}, {1.5, std::nullopt, 0.04}, {2.0, 0.04, 0.01}, {2.5, 0.0, std::nullopt}};
  EXPECT_EQ(LoosestThreshold(table, 0.05, false), 2.0);
  EXPECT_EQ(LoosestThreshold(table, 0.25, false), 1.0);
  EXPECT_EQ(LoosestThreshold(table, 0.05, true), 1.5);
  EXPECT_EQ(LoosestThreshold(table, 0.001, true), std::nullopt);
  EXPECT_EQ(FdrAtScore(table, 2.2, false), 0.04);  // the strictest row reached
  EXPECT_EQ(FdrAtScore(table, 0.2, false), 1.0);   // below every row
  EXPECT_EQ(FdrAtScore(table, 1.7, false), 0.2);   // NA rows keep the looser row's FDR
}

TEST(MergeWindows, JoinsOverlapsAndGapsUpToTheLimit) {
  const std::vector<CalledWindow> windows = {
      {1, 100, 50, 4}, {51, 150, 100, 9}, {151, 250, 200, 5},  // overlapping, then adjacent
      {301, 400, 350, 7}};                                   // 50 bases after the first group
  struct Case {
    std::int64_t gap;
    std::vector<std::pair<std::int64_t, std::int64_t>> peaks;
  };
  const Case cases[] = {{0, {{1, 250}, {301, 400}}}, {49, {{1, 250}, {301, 400}}}, {50, {{1, 400}}}};
  for (const Case& c : cases) {
    const std::vector<Peak> peaks = MergeWindows(windows, c.gap, 0);
    std::vector<std::pair<std::int64_t, std::int64_t>> spans;
    for (const Peak& peak : peaks) spans.emplace_back(peak.start, peak.end);
    EXPECT_EQ(spans, c.peaks) << "gap " << c.gap;
    EXPECT_EQ(peaks.front().summit, 100);  // the busiest window's middle
  }
}

TEST(WindowGrid, WindowsReachTheLastBaseAndWidenInsideTheChromosome) {
  const WindowGrid grid(100, 25, 260);
  EXPECT_EQ(grid.windows(), 11);  // starts 1, 26, ..., 251
  EXPECT_EQ(grid.start(10), 251);
  EXPECT_EQ(grid.end(10), 350);
  EXPECT_EQ(grid.middle(0), 50);
  EXPECT_EQ(grid.widenedBins(0, 3), (std::pair<std::int64_t, std::int64_t>{0, 8}));  // cut at the start
  EXPECT_EQ(grid.widenedBins(4, 3), (std::pair<std::int64_t, std::int64_t>{0, 11}));  // bins 0..11 of 11
}

}  // namespace
}  // namespace korvan::tools::test
