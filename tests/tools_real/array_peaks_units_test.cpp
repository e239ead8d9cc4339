// The pieces of array_peaks worked by hand: the moving average where a
// chromosome ends or the probes thin out, the HMM's posterior on a chain
// small enough to enumerate, the region rules, the pattern grammar and the
// moderated t where its prior is known.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "arrays/array_regions.h"
#include "arrays/moving_average.h"
#include "arrays/peaks_arguments.h"
#include "arrays/probe_statistics.h"
#include "arrays/tiling_hmm.h"

namespace korvan::tools::test {
namespace {

TEST(MovingAverage, CutsTheWindowAtTheChromosomeEndAndAtWideGaps) {
  // Two chromosomes side by side in one vector: chrA at 100..240 step 35,
  // then chrB whose probes 3 and 4 lie 400 bp apart.
  const std::vector<std::int32_t> positions = {100, 135, 170, 205, 240, 10, 45, 80, 480, 515};
  const std::vector<double> values = {1, 2, 3, 4, 5, 10, 20, 30, 40, 50};
  struct Case {
    const char* label;
    int halfProbes, halfBp;
    std::vector<double> expected;
  };
  const Case cases[] = {
      // chrA's first probe averages itself and the two after it, nothing
      // before it; chrB's first does not reach back into chrA.
      {"two probes each side", 2, 1000, {2, 2.5, 3, 3.5, 4, 20, 25, 30, 35, 40}},
      // 70 bp reaches two neighbours each side on chrA; on chrB the 400 bp
      // gap splits 10,45,80 from 480,515.
      {"70 bp each side", 5, 70, {2, 2.5, 3, 3.5, 4, 20, 20, 20, 45, 45}},
      {"no window", 0, 1000, values},
  };
  for (const auto& c : cases) {
    std::vector<double> averages(values.size(), -1);
    MovingAverage(positions, values, 0, 5, c.halfProbes, c.halfBp, averages);
    MovingAverage(positions, values, 5, 5, c.halfProbes, c.halfBp, averages);
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_DOUBLE_EQ(averages[i], c.expected[i]) << c.label << " probe " << i;
  }
}

TEST(NullCentre, StaysWithTheBulkWhenATailIsAdded) {
  std::vector<double> values;
  for (int i = -50; i <= 50; ++i) values.push_back(std::pow(i / 50.0, 3));  // crowded around 0
  for (int i = 0; i < 30; ++i) values.push_back(5 + i);  // an enriched tail
  EXPECT_NEAR(NullCentre(values), 0.0, 0.15);
}

TEST(TilingHmm, PosteriorMatchesTheEnumeratedPaths) {
  // start (0.5, 0.5), enter 0.2, leave 0.4; probe 1 emits (0.5, 1),
  // probe 2 (1, 0.25). Paths: 00 = .5*.5*.8*1 = .2, 01 = .5*.5*.2*.25 =
  // .0125, 10 = .5*1*.4*1 = .2, 11 = .5*1*.6*.25 = .075; total .4875.
  // P(probe 1 enriched) = .275/.4875, P(probe 2) = .0875/.4875. A gap
  // wider than the chain's limit makes the probes independent:
  // .5/(.25+.5) and .125/(.5+.125).
  const std::vector<double> emit0 = {0.5, 1.0}, emit1 = {1.0, 0.25};
  struct Case {
    const char* label;
    std::vector<std::int32_t> positions;
    double first, second;
  };
  const Case cases[] = {{"one chain", {100, 135}, 0.275 / 0.4875, 0.0875 / 0.4875},
                        {"broken by a gap", {100, 1000}, 0.5 / 0.75, 0.125 / 0.625}};
  for (const auto& c : cases) {
    HmmTransitions transitions{0.2, 0.4, 0.5, 300};
    std::vector<double> posterior(2);
    PosteriorEnriched(emit0, emit1, c.positions, 0, 2, transitions, posterior);
    EXPECT_NEAR(posterior[0], c.first, 1e-12) << c.label;
    EXPECT_NEAR(posterior[1], c.second, 1e-12) << c.label;
  }
  // The transitions keep the enriched share asked for and its expected run.
  const HmmTransitions made = MakeTransitions(28, 0.1, 300);
  EXPECT_DOUBLE_EQ(made.leave, 1.0 / 28);
  EXPECT_NEAR(made.enter / (made.enter + made.leave), 0.1, 1e-12);
}

TEST(ArrayRegions, JoinsAndDropsByTheRules) {
  // Probes every 50 bp; '+' passes. "first-last" are the probe indices.
  const auto regions = [](const std::string& pass, const RegionRules& rules, std::vector<std::int32_t> positions = {}) {
    if (positions.empty()) {
      for (std::size_t i = 0; i < pass.size(); ++i) positions.push_back(static_cast<std::int32_t>(1000 + 50 * i));
    }
    std::vector<bool> flags;
    for (const char c : pass) flags.push_back(c == '+');
    std::string text;
    for (const auto& r : FindRegions(positions, flags, 0, pass.size(), rules)) {
      text += std::to_string(r.first) + "-" + std::to_string(r.last) + "/" + std::to_string(r.passing) + " ";
    }
    return text;
  };
  struct Case {
    const char* label;
    std::string pass;
    RegionRules rules;
    std::vector<std::int32_t> positions;
    std::string expected;
  };
  const Case cases[] = {
      {"a failing run of 2 joins", "+++--+++", {300, 2, 0, 1}, {}, "0-7/6 "},
      {"a failing run of 3 splits", "+++---+++", {300, 2, 0, 1}, {}, "0-2/3 6-8/3 "},
      {"a gap wider than allowed splits", "+++-+++", {90, 5, 0, 1}, {}, "0-2/3 4-6/3 "},
      {"passing neighbours split by a hole", "++++", {300, 5, 0, 1}, {100, 150, 900, 950}, "0-1/2 2-3/2 "},
      {"shorter than the minimum length", "+++----++++", {300, 1, 151, 1}, {}, "7-10/4 "},
      {"passing probes not consecutive", "+-+-+-+---++++", {300, 1, 0, 3}, {}, "10-13/4 "},
      {"consecutive run long enough", "+-++++", {300, 1, 0, 4}, {}, "0-5/5 "},
      {"none pass", "-----", {300, 5, 0, 1}, {}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(regions(c.pass, c.rules, c.positions), c.expected) << c.label;
}

TEST(PeaksPattern, ReadsTheGrammarAndNamesWhatItRefuses) {
  const auto read = [](const std::string& text) {
    std::vector<Contrast> contrasts;
    std::string why;
    if (!ParsePattern(text, 3, contrasts, why)) return "error: " + why;
    std::string out;
    for (const auto& c : contrasts) {
      const auto term = [](const PatternTerm& t) {
        if (!t.isConstant()) return std::to_string(t.group);
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", t.constant);
        return std::string("c") + buffer;
      };
      out += term(c.high) + ">" + term(c.low) + " ";
    }
    return out;
  };
  struct Case {
    std::string pattern, expected;
  };
  const Case cases[] = {
      {"1>2", "1>2 "},
      {"1<2", "2>1 "},
      {"1>0.0", "1>c0 "},
      {"0.5<2", "2>c0.5 "},
      {"1>2>3", "1>2 2>3 "},
      {"1>2,3", "1>2 1>3 "},
      {"1>3 2>3", "1>3 2>3 "},
      {"1>4", "error: group 4 is not one of 1 to 3 (write a constant with a decimal point, as 0.0)"},
      {"1>0", "error: group 0 is not one of 1 to 3 (write a constant with a decimal point, as 0.0)"},
      {"1>1", "error: group 1 compared with itself"},
      {"1.0>0.0", "error: a comparison of two constants"},
      {"1>x", "error: not a group number or a constant: 'x'"},
      {"1>", "error: not a group number or a constant: ''"},
      {"2", "error: '2' compares nothing: write as 1>2 or 1>0.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(read(c.pattern), c.expected) << c.pattern;
}

TEST(ProbeStatistics, ModeratedTWithAKnownPriorAndWithoutReplicates) {
  // Every probe has the same within-group spread (values m-1, m+1 in each
  // group: pooled variance 2 on 2 df), so the prior is that variance with
  // infinite weight and t = diff / sqrt(2 (1/2 + 1/2)) = diff / sqrt(2).
  StatisticsDesign design;
  design.arrayGroups = {1, 1, 2, 2};
  design.varianceSet = {-1, 0, 0};
  design.contrasts = {Contrast{{1, 0}, {2, 0}}};
  const std::vector<std::vector<double>> values = {{4, 1, 7}, {6, 3, 9}, {1, 1, 0}, {3, 3, 2}};
  const ProbeStatistics stats = ComputeProbeStatistics(values, design);
  const double diffs[] = {3, 0, 7};
  for (std::size_t p = 0; p < 3; ++p) {
    EXPECT_NEAR(stats.t[p], diffs[p] / std::sqrt(2.0), 1e-9) << p;
    EXPECT_DOUBLE_EQ(stats.fc[p], diffs[p]) << p;
    EXPECT_TRUE(std::isinf(stats.df[p])) << p;
  }
  // One array per group: no variance to pool, so each difference is
  // scaled by the differences' robust spread: median 3, deviations 3 0 4,
  // MAD 3, scale 1.4826 * 3.
  design.arrayGroups = {1, 2};
  const ProbeStatistics single = ComputeProbeStatistics({{4, 1, 7}, {1, 1, 0}}, design);
  for (std::size_t p = 0; p < 3; ++p) EXPECT_NEAR(single.t[p], diffs[p] / (1.4826 * 3), 1e-9) << p;
  // A missing value the comparison needs leaves the probe without a statistic.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const ProbeStatistics missing = ComputeProbeStatistics({{nan, 1, 7}, {1, 1, 0}}, design);
  EXPECT_TRUE(std::isnan(missing.t[0]));
  EXPECT_FALSE(std::isnan(missing.t[1]));
}

TEST(ProbeStatistics, VariancePriorShrinksTowardsTheCommonVariance) {
  // Variances that vary more than chance on 2 df makes them: a finite
  // prior whose scale lies near their typical size.
  std::vector<double> s2, df;
  for (int i = 0; i < 2000; ++i) {
    // chi2_2 / 2 quantiles times a true variance spread over (1/e, e),
    // the two paired in an order unrelated to each other.
    const double u = (i + 0.5) / 2000, v = std::fmod(i * 0.6180339887, 1.0);
    s2.push_back(std::exp(2 * (v - 0.5)) * -std::log(1 - u));
    df.push_back(2);
  }
  const VariancePrior prior = FitVariancePrior(s2, df);
  EXPECT_TRUE(std::isfinite(prior.d0));
  EXPECT_GT(prior.d0, 1);
  EXPECT_GT(prior.s02, 0.5);
  EXPECT_LT(prior.s02, 2.0);
  // Identical variances: no spread beyond chance, infinite prior weight.
  EXPECT_TRUE(std::isinf(FitVariancePrior({1, 1, 1, 1}, {2, 2, 2, 2}).d0));
  // The t tail: symmetric, and the normal's in the limit.
  EXPECT_NEAR(UpperTailT(0, 5), 0.5, 1e-12);
  EXPECT_NEAR(UpperTailT(2.015048, 5), 0.05, 1e-5);
  EXPECT_NEAR(UpperTailT(-2.015048, 5), 0.95, 1e-5);
  EXPECT_NEAR(UpperTailT(1.644854, std::numeric_limits<double>::infinity()), 0.05, 1e-6);
}

}  // namespace
}  // namespace korvan::tools::test
