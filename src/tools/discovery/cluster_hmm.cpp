/*
 * Computes the module hidden Markov model's sums over every parse of a sequence into background
 * bases and motif sites, all in log space. SumParses fills the forward sums per boundary and, on
 * request, the backward sums. ModulePosterior and SitePosterior combine forward, backward and
 * total into per-base and per-start chances, so they need a lattice built with backward on.
 * SampleParse walks the forward sums back from the end, drawing one chunk at a time, then groups
 * the drawn chunks into modules. LogRates and LogAdd carry every transition and sum so no chance
 * leaves log space.
 */
#include "discovery/cluster_hmm.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvan::tools {

namespace {

// ln 0 marks a boundary or site start that no parse can reach; LogAdd treats it as an exact zero.
constexpr double kImpossible = -std::numeric_limits<double>::infinity();

// The logs of every transition, worked out once.
struct LogRates {
  // log1p keeps ln(1 - r) accurate when r is tiny. With L = 20, leave is ln(1/20) ≈ -3.0 and
  // stayInside is ln 0.95 ≈ -0.051. A module or site rate of 0 makes enter or site -inf, so that
  // step never happens. L = 1 makes stayInside -inf and leave 0, so every module is one chunk.
  explicit LogRates(const ClusterRates& rates)
      : stayOutside(std::log1p(-rates.module)),
        enter(std::log(rates.module)),
        leave(-std::log(rates.length)),
        stayInside(std::log1p(-1 / rates.length)),
        background(std::log1p(-rates.site)),
        site(std::log(rates.site)) {}
  double stayOutside, enter, leave, stayInside, background, site;
};

// Keeps the top 53 bits of one 64-bit draw and scales them by 2^-53, giving a uniform double in
// [0, 1) on evenly spaced steps.
double Draw(std::mt19937_64& random) { return static_cast<double>(random() >> 11) * 0x1.0p-53; }

// An index drawn with chance proportional to e^WEIGHTS[i].
std::size_t DrawIndex(const std::vector<double>& weights, std::mt19937_64& random) {
  // Subtracting the largest weight before exp keeps the biggest term at 1, so weights near -5000
  // do not underflow to an all-zero sum.
  const double top = *std::max_element(weights.begin(), weights.end());
  double sum = 0;
  for (const double w : weights) sum += std::exp(w - top);
  // The point walks down the cumulative sums. Weights ln 1 and ln 3 scale to 1/3 and 1, and a draw
  // of 0.5 gives point 2/3. It stays positive after index 0 (1/3) and drops below zero at index 1,
  // so 1 is returned.
  double point = Draw(random) * sum;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    point -= std::exp(weights[i] - top);
    if (point < 0) return i;
  }
  // Rounding left a sliver: the last possible chunk.
  for (std::size_t i = weights.size(); i-- > 0;) {
    // Only a weight above -inf can be returned from the leftover, so a chunk with no parse is
    // never drawn.
    if (weights[i] > kImpossible) return i;
  }
  return 0;
}

// Per kind, ln of the chance a module chunk is a site of that kind.
std::vector<double> SiteShares(const LogRates& logs, const std::vector<SiteKind>& kinds) {
  std::vector<double> shares;
  // The site rate's log plus the kind's share: s = 0.1 with share 0.25 gives ln 0.025. A share of
  // 0 gives -inf, so that kind never counts.
  for (const SiteKind& kind : kinds) shares.push_back(logs.site + std::log(kind.share));
  return shares;
}

// ln of the chance that after a module chunk ending at boundary T the rest
// of the sequence follows, whichever state comes next.
double AfterModuleChunk(const ClusterLattice& lattice, const LogRates& logs, std::size_t t) {
  // After a module chunk the module either stays, and the rest is read from the inside state, or
  // leaves, and the rest is read from outside. This reads the backward vectors, so the lattice
  // must come from SumParses with backward on.
  return LogAdd(logs.stayInside + lattice.insideAfter[t], logs.leave + lattice.outsideAfter[t]);
}

}  // namespace

// Puts the larger value in a, so exp(b - a) is at most 1 and cannot overflow.
double LogAdd(double a, double b) {
  if (a < b) std::swap(a, b);
  // Below e^-40 the smaller one is lost in the rounding anyway.
  if (b == kImpossible || b - a < -40) return a;
  return a + std::log1p(std::exp(b - a));
}

ClusterLattice SumParses(std::size_t n, const ClusterRates& rates, const std::vector<SiteKind>& kinds,
                         bool backward) {
  const LogRates logs(rates);
  ClusterLattice lattice;
  auto& out = lattice.outside;
  auto& in = lattice.inside;
  out.assign(n + 1, kImpossible);
  in.assign(n + 1, kImpossible);
  // Boundary 0 holds only the start chances: the sequence begins outside with chance 1 - x or
  // inside with chance x, before any base is read.
  out[0] = logs.stayOutside;
  in[0] = logs.enter;
  const std::vector<double> siteShares = SiteShares(logs, kinds);
  for (std::size_t j = 1; j <= n; ++j) {
    const double base = out[j - 1];
    // chunk sums every way a module chunk can end at j: one background base from boundary j - 1,
    // at ln(1 - s), and, per kind, a whole site starting at j - w.
    double chunk = in[j - 1] + logs.background;
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      const auto w = static_cast<std::size_t>(kinds[k].width);
      // A site wider than the bases read so far cannot end here; with w = 6 the first site chunk
      // ends at j = 6.
      if (w > j) continue;
      const double ratio = kinds[k].ratio[j - w];
      if (ratio > kImpossible) chunk = LogAdd(chunk, in[j - w] + siteShares[k] + ratio);
    }
    // An outside base ending at j then picks the next state (stay out or enter). A module chunk
    // ending at j picks leave or stay. So out[j] and in[j] each fold in both kinds of chunk.
    out[j] = LogAdd(base + logs.stayOutside, chunk + logs.leave);
    in[j] = LogAdd(base + logs.enter, chunk + logs.stayInside);
  }
  lattice.total = LogAdd(out[n], in[n]);
  if (!backward) return lattice;

  auto& outAfter = lattice.outsideAfter;
  auto& inAfter = lattice.insideAfter;
  // At boundary n no base is left, so both backward sums start at ln 1 = 0.
  outAfter.assign(n + 1, 0);
  inAfter.assign(n + 1, 0);
  // j runs from n - 1 down to 0; the j-- > 0 test stops after 0 without the unsigned index
  // wrapping.
  for (std::size_t j = n; j-- > 0;) {
    outAfter[j] = LogAdd(logs.stayOutside + outAfter[j + 1], logs.enter + inAfter[j + 1]);
    // From inside, the chunk is either one background base ending at j + 1 or any site starting at
    // j. Each is followed by AfterModuleChunk at its own end.
    double rest = logs.background + AfterModuleChunk(lattice, logs, j + 1);
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      const auto end = j + static_cast<std::size_t>(kinds[k].width);
      // Skips kinds whose site would run past the end or cannot start at j.
      if (end > n || !(kinds[k].ratio[j] > kImpossible)) continue;
      rest = LogAdd(rest, siteShares[k] + kinds[k].ratio[j] + AfterModuleChunk(lattice, logs, end));
    }
    inAfter[j] = rest;
  }
  return lattice;
}

std::vector<double> ModulePosterior(const ClusterLattice& lattice) {
  // n is the number of bases; the lattice holds n + 1 boundaries.
  const std::size_t n = lattice.outside.size() - 1;
  std::vector<double> inside(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Base i is outside only when the chunk starting at boundary i is an outside base, so that
    // chance is forward times backward over the total. One minus it covers every module chunk over
    // i, site interiors included.
    const double outside = std::exp(lattice.outside[i] + lattice.outsideAfter[i] - lattice.total);
    // Clamping keeps rounding from giving values just below 0 or just above 1.
    inside[i] = std::clamp(1 - outside, 0.0, 1.0);
  }
  return inside;
}

std::vector<double> SitePosterior(const ClusterLattice& lattice, const ClusterRates& rates,
                                  const std::vector<SiteKind>& kinds, std::size_t kind) {
  const LogRates logs(rates);
  const std::size_t n = lattice.outside.size() - 1;
  const SiteKind& k = kinds[kind];
  const auto w = static_cast<std::size_t>(k.width);
  std::vector<double> chance(n, 0);
  for (std::size_t i = 0; i + w <= n; ++i) {
    if (!(k.ratio[i] > kImpossible)) continue;
    // Sums every parse holding this site: the forward sum to its start in the inside state, the
    // site's chance and ratio, and every continuation after its end, all divided by the total.
    const double path = lattice.inside[i] + logs.site + std::log(k.share) + k.ratio[i] +
                        AfterModuleChunk(lattice, logs, i + w) - lattice.total;
    chance[i] = std::min(1.0, std::exp(path));
  }
  return chance;
}

double ModuleContentScore(std::size_t from, std::size_t until, const ClusterRates& rates,
                          const std::vector<SiteKind>& kinds) {
  const LogRates logs(rates);
  // sum[j] is the log sum over every split of the first j bases after FROM into background bases
  // and sites. No enter, leave or stay chances are added, so FROM == UNTIL gives 0.
  std::vector<double> sum(until - from + 1, kImpossible);
  sum[0] = 0;
  for (std::size_t j = 1; j < sum.size(); ++j) {
    double s = sum[j - 1] + logs.background;
    for (const SiteKind& kind : kinds) {
      const auto w = static_cast<std::size_t>(kind.width);
      // kind.ratio is indexed from the start of the sequence, so the site ending at j begins at
      // from + j - w.
      if (w > j || !(kind.ratio[from + j - w] > kImpossible)) continue;
      s = LogAdd(s, sum[j - w] + logs.site + std::log(kind.share) + kind.ratio[from + j - w]);
    }
    sum[j] = s;
  }
  return sum.back();
}

std::vector<SampledModule> SampleParse(const ClusterLattice& lattice, const ClusterRates& rates,
                                       const std::vector<SiteKind>& kinds, std::mt19937_64& random) {
  const LogRates logs(rates);
  // Chunks drawn from the end back: where each starts, and which it is:
  // 0 an outside base, 1 a module base, 2 + k a site of kind k.
  struct Chunk {
    std::size_t start;
    std::size_t what;
  };
  std::vector<Chunk> chunks;
  std::vector<double> weights;
  std::vector<Chunk> candidates;
  const std::vector<double> siteShares = SiteShares(logs, kinds);
  // t starts at boundary n and jumps back to each drawn chunk's start until it reaches 0.
  std::size_t t = lattice.outside.size() - 1;
  bool nextInside = false, atEnd = true;
  while (t > 0) {
    weights.clear();
    candidates.clear();
    // At the end nothing follows, so no transition is added. Otherwise the earlier chunk must lead
    // into the state of the chunk just drawn. An outside base leads there by enter or stayOutside,
    // a module chunk by stayInside or leave.
    const double intoNext = atEnd ? 0 : (nextInside ? logs.enter : logs.stayOutside);
    const double afterModule = atEnd ? 0 : (nextInside ? logs.stayInside : logs.leave);
    // Each weight is the forward sum up to the chunk's start, times the chunk and its transition.
    // Chunks are therefore drawn in proportion to their share of the parses that remain.
    weights.push_back(lattice.outside[t - 1] + intoNext);
    candidates.push_back({t - 1, 0});
    weights.push_back(lattice.inside[t - 1] + logs.background + afterModule);
    candidates.push_back({t - 1, 1});
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      const auto w = static_cast<std::size_t>(kinds[k].width);
      if (w > t || !(kinds[k].ratio[t - w] > kImpossible)) continue;
      weights.push_back(lattice.inside[t - w] + siteShares[k] + kinds[k].ratio[t - w] + afterModule);
      candidates.push_back({t - w, 2 + k});
    }
    const Chunk chosen = candidates[DrawIndex(weights, random)];
    chunks.push_back(chosen);
    // The chunk just drawn tells the earlier one which state it led into: any module chunk,
    // background or site, means inside.
    nextInside = chosen.what != 0;
    atEnd = false;
    t = chosen.start;
  }
  std::vector<SampledModule> modules;
  bool open = false;
  // Chunks were drawn end first, so reading them in reverse gives sequence order. A run of module
  // chunks with no outside base between them becomes one module.
  for (auto chunk = chunks.rbegin(); chunk != chunks.rend(); ++chunk) {
    if (chunk->what == 0) {
      open = false;
      continue;
    }
    if (!open) modules.push_back({chunk->start, chunk->start, {}});
    open = true;
    SampledModule& module = modules.back();
    if (chunk->what == 1) {
      // end moves past the chunk's last base: one base for a background chunk, the kind's width
      // for a site.
      module.end = chunk->start + 1;
    } else {
      const std::size_t kind = chunk->what - 2;
      module.sites.push_back({chunk->start, kind});
      module.end = chunk->start + static_cast<std::size_t>(kinds[kind].width);
    }
  }
  return modules;
}

}  // namespace korvan::tools
