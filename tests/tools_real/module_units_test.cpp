// The module model's sums checked against every parse of short sequences
// enumerated one by one: the total, the chance each base lies in a module,
// the chance of each site, a module's content score, and parses drawn in
// the proportions the posterior gives. The motif file read through mixed
// line ends.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

#include "discovery/cluster_hmm.h"
#include "discovery/module_motif_file.h"
#include "formats/format_error.h"
#include "tool_process.h"

namespace korvan::tools::test {
namespace {

constexpr double kNone = -std::numeric_limits<double>::infinity();

struct Enumerated {
  double total = 0;
  std::vector<double> inside;             // per base
  std::vector<std::vector<double>> site;  // per kind, per start
};

// Every parse of N bases, chunk by chunk, in plain probabilities.
Enumerated Enumerate(std::size_t n, const ClusterRates& r, const std::vector<SiteKind>& kinds) {
  Enumerated e;
  e.inside.assign(n, 0);
  e.site.assign(kinds.size(), std::vector<double>(n, 0));
  std::vector<bool> inModule(n, false);
  std::vector<std::pair<std::size_t, std::size_t>> sites;  // (kind, start)
  std::function<void(std::size_t, bool, double)> walk = [&](std::size_t t, bool inside, double p) {
    if (t == n) {
      e.total += p;
      for (std::size_t i = 0; i < n; ++i) e.inside[i] += inModule[i] ? p : 0;
      for (const auto& [k, start] : sites) e.site[k][start] += p;
      return;
    }
    // The chance of the state after a chunk ending at END, or 1 at the end.
    auto next = [&](std::size_t end, bool fromInside, bool toInside) {
      if (end == n) return toInside ? 1.0 : 0.0;  // counted once
      if (fromInside) return toInside ? 1 - 1 / r.length : 1 / r.length;
      return toInside ? r.module : 1 - r.module;
    };
    for (const bool after : {false, true}) {
      if (!inside) {
        const double q = next(t + 1, false, after);
        if (q > 0) walk(t + 1, after, p * q);
        continue;
      }
      const double q = next(t + 1, true, after);
      if (q > 0) {
        inModule[t] = true;
        walk(t + 1, after, p * (1 - r.site) * q);
        inModule[t] = false;
      }
      for (std::size_t k = 0; k < kinds.size(); ++k) {
        const auto end = t + static_cast<std::size_t>(kinds[k].width);
        if (end > n || kinds[k].ratio[t] == kNone) continue;
        const double qs = next(end, true, after);
        if (qs == 0) continue;
        for (std::size_t i = t; i < end; ++i) inModule[i] = true;
        sites.emplace_back(k, t);
        walk(end, after, p * r.site * kinds[k].share * std::exp(kinds[k].ratio[t]) * qs);
        sites.pop_back();
        for (std::size_t i = t; i < end; ++i) inModule[i] = false;
      }
    }
  };
  walk(0, false, 1 - r.module);
  walk(0, true, r.module);
  for (double& v : e.inside) v /= e.total;
  for (auto& kind : e.site) {
    for (double& v : kind) v /= e.total;
  }
  return e;
}

struct ModelCase {
  const char* label;
  ClusterRates rates;
  std::vector<SiteKind> kinds;
};

void PrintTo(const ModelCase& c, std::ostream* out) { *out << c.label; }

// Eight bases; strong sites at 1 and 5, weak elsewhere, none over base 3.
const ModelCase kModels[] = {
    {"two_kinds_strong_pair",
     {0.05, 4, 0.3},
     {{2, 0.5, {3.0, -1.0, 0.5, kNone, -0.2, 0.1, 0.0, kNone}},
      {3, 0.5, {-0.5, 2.5, kNone, kNone, 0.3, 4.0, kNone, kNone}}}},
    {"one_kind_rare_modules",
     {0.001, 10, 0.1},
     {{2, 1.0, {5.0, -2.0, 0.0, kNone, 5.0, 1.0, -1.0, kNone}}}},
    {"three_kinds_short_modules",
     {0.2, 1.5, 0.6},
     {{1, 0.2, {1.0, 0.0, -1.0, kNone, 2.0, 0.5, 0.0, 3.0}},
      {2, 0.3, {0.0, 1.5, kNone, kNone, 0.0, 2.0, -0.5, kNone}},
      {4, 0.5, {2.0, kNone, kNone, kNone, 1.0, kNone, kNone, kNone}}}},
};

class ModuleModel : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ModuleModel, SumsMatchEveryParseEnumerated) {
  const ModelCase& c = GetParam();
  const std::size_t n = c.kinds[0].ratio.size();
  const Enumerated truth = Enumerate(n, c.rates, c.kinds);
  const ClusterLattice lattice = SumParses(n, c.rates, c.kinds);
  EXPECT_NEAR(lattice.total, std::log(truth.total), 1e-9);
  const std::vector<double> inside = ModulePosterior(lattice);
  for (std::size_t i = 0; i < n; ++i) EXPECT_NEAR(inside[i], truth.inside[i], 1e-9) << "base " << i;
  for (std::size_t k = 0; k < c.kinds.size(); ++k) {
    const std::vector<double> site = SitePosterior(lattice, c.rates, c.kinds, k);
    for (std::size_t i = 0; i < n; ++i) EXPECT_NEAR(site[i], truth.site[k][i], 1e-9) << "kind " << k << " at " << i;
  }
}

TEST_P(ModuleModel, DrawnParsesFollowThePosterior) {
  const ModelCase& c = GetParam();
  const std::size_t n = c.kinds[0].ratio.size();
  const Enumerated truth = Enumerate(n, c.rates, c.kinds);
  const ClusterLattice lattice = SumParses(n, c.rates, c.kinds);
  std::mt19937_64 random(7);
  constexpr int kDraws = 20000;
  std::vector<double> inside(n, 0);
  std::vector<std::vector<double>> site(c.kinds.size(), std::vector<double>(n, 0));
  for (int d = 0; d < kDraws; ++d) {
    for (const SampledModule& module : SampleParse(lattice, c.rates, c.kinds, random)) {
      ASSERT_LT(module.start, module.end);
      for (std::size_t i = module.start; i < module.end; ++i) inside[i] += 1.0 / kDraws;
      for (const SampledSite& s : module.sites) site[s.kind][s.start] += 1.0 / kDraws;
    }
  }
  // Four standard errors of a frequency from 20,000 draws at most.
  for (std::size_t i = 0; i < n; ++i) EXPECT_NEAR(inside[i], truth.inside[i], 0.015) << "base " << i;
  for (std::size_t k = 0; k < c.kinds.size(); ++k) {
    for (std::size_t i = 0; i < n; ++i) EXPECT_NEAR(site[k][i], truth.site[k][i], 0.015) << "kind " << k << " at " << i;
  }
}

TEST_P(ModuleModel, ContentScoreSumsTheParsesInsideOneModule) {
  const ModelCase& c = GetParam();
  // Bases [2, 7) read as module content only: the parses of five bases
  // into background bases and sites, without entering or leaving.
  std::function<double(std::size_t)> rest = [&](std::size_t t) {
    if (t == 7) return 1.0;
    double sum = (1 - c.rates.site) * rest(t + 1);
    for (const SiteKind& kind : c.kinds) {
      const auto end = t + static_cast<std::size_t>(kind.width);
      if (end <= 7 && kind.ratio[t] != kNone) sum += c.rates.site * kind.share * std::exp(kind.ratio[t]) * rest(end);
    }
    return sum;
  };
  EXPECT_NEAR(ModuleContentScore(2, 7, c.rates, c.kinds), std::log(rest(2)), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModuleModel, ::testing::ValuesIn(kModels),
                         [](const auto& info) { return std::string(info.param.label); });

// Line ends as the workbench writes them (CR LF CR), bare CR and bare LF
// read alike; rows as counts or as frequencies.
TEST(ModuleMotifFile, ReadsBlocksThroughAnyLineEnds) {
  ScratchFolder folder;
  WriteFile(folder / "m.txt", ">2\r\n\r3 1 0 0\r\n\r0 3 1 0\r\n\r>1\r0.5 0.5 0 0\r\r\n>1\n  0 0 0 4  \n");
  const std::vector<WeightMatrix> motifs = ReadModuleMotifs(folder / "m.txt");
  ASSERT_EQ(motifs.size(), 3U);
  EXPECT_EQ(motifs[0].name, "motif1");
  EXPECT_EQ(motifs[2].name, "motif3");
  EXPECT_EQ(motifs[0].width(), 2U);
  EXPECT_NEAR(std::exp(motifs[0].logProb[0][0]), 3.25 / 5, 1e-12);
  EXPECT_NEAR(std::exp(motifs[1].logProb[0][1]), 50.25 / 101, 1e-12);
  EXPECT_NEAR(std::exp(motifs[2].logProb[0][3]), 4.25 / 5, 1e-12);
}

TEST(ModuleMotifFile, RefusesBlocksThatDoNotMatchTheirCount) {
  struct Bad {
    const char* content;
    const char* message;
  };
  const Bad bad[] = {
      {">3\r\n\r1 0 0 0\r\n\r0 1 0 0\r\n\r>1\r\n\r1 0 0 0\r\n\r", ":1: the count line announces 3 rows, the motif has 2"},
      {"1 0 0 0\n", ":1: a motif starts with a line \">N\""},
      {">0\n", ":1: a motif's count line must be \">N\" with N at least 1"},
      {">1\n>1\n1 0 0 0\n", ":1: the count line announces 1 rows, the motif has 0"},
      {">2\n1 0 0 0\n1 0 x 0\n", ":3: a matrix weight must be a number"},
      {"\r\n\r\n", ": the motif file holds no motif"},
  };
  ScratchFolder folder;
  for (const Bad& b : bad) {
    WriteFile(folder / "m.txt", b.content);
    try {
      ReadModuleMotifs(folder / "m.txt");
      ADD_FAILURE() << "accepted " << b.content;
    } catch (const formats::FormatError& error) {
      EXPECT_NE(std::string(error.what()).find(folder / "m.txt" + b.message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace korvan::tools::test
