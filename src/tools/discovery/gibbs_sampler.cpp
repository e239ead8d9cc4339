#include "discovery/gibbs_sampler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <random>

#include "parallel.h"

namespace korvan::tools {

namespace {

constexpr double kColumnPrior = 0.5;  // pseudo-count per base of a matrix column
constexpr int kMaxShift = 3;          // bases a phase shift moves the sites at most
constexpr int kProgressEvery = 500;   // sweeps between progress lines
// A chain stops once this many sweeps (or a tenth of its sweeps, when more)
// have passed without a state better than its best.
constexpr int kPatience = 200;
// Warm-up sweeps (a fifth of the sweeps, at most this many) during which
// every motif is given a floor under its abundance, from one expected site
// per sequence down to none at the end, so that a motif of few sites is not
// emptied before it has had a chance to gather.
constexpr int kMaxWarmUp = 200;
constexpr double kReported = 0.5;     // the posterior a site must exceed to be reported
constexpr double kNegativeInfinity = -std::numeric_limits<double>::infinity();

// Terms this far below the largest change a sum by less than 1e-17 of it:
// left out, which saves most of the exponentials.
constexpr double kNegligible = 40;

double LogSumExp(double a, double b) {
  if (a == kNegativeInfinity) return b;
  if (b < a - kNegligible) return a;
  if (a < b - kNegligible) return b;
  return a > b ? a + std::log1p(std::exp(b - a)) : b + std::log1p(std::exp(a - b));
}

std::uint64_t SplitMix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// The same numbers on every platform: the engine is fully specified and
// the conversions are ours.
class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  double Uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
  int Below(int n) { return std::min(n - 1, static_cast<int>(Uniform() * n)); }
  // An index drawn with probability exp(LOGS[i] - max) / sum.
  int Draw(const std::vector<double>& logs) {
    const auto Weight = [](double log) { return log < -kNegligible ? 0.0 : std::exp(log); };
    double top = kNegativeInfinity;
    for (const double value : logs) top = std::max(top, value);
    double total = 0;
    for (const double value : logs) total += Weight(value - top);
    double target = Uniform() * total;
    for (std::size_t i = 0; i < logs.size(); ++i) {
      target -= Weight(logs[i] - top);
      if (target < 0) return static_cast<int>(i);
    }
    for (std::size_t i = logs.size(); i-- > 0;) {
      if (logs[i] != kNegativeInfinity) return static_cast<int>(i);
    }
    return 0;
  }

 private:
  std::mt19937_64 engine_;
};

struct Site {
  int sequence = 0, start = 0, motif = 0;
  bool minus = false;
};

// The base of motif column J of a site of width W, read on the site's strand.
inline int BaseAt(const std::vector<std::uint8_t>& codes, const Site& site, int width, int j) {
  return site.minus ? 3 - codes[static_cast<std::size_t>(site.start + width - 1 - j)]
                    : codes[static_cast<std::size_t>(site.start + j)];
}

inline double WindowBackground(const GibbsSequence& sequence, int start, int width) {
  return sequence.background[static_cast<std::size_t>(start + width)] -
         sequence.background[static_cast<std::size_t>(start)];
}

double LogPoisson(int width, double mean) { return width * std::log(mean) - std::lgamma(width + 1.0); }

class Chain {
 public:
  Chain(const std::vector<GibbsSequence>& sequences, const GibbsModel& model, std::uint64_t seed)
      : sequences_(sequences), model_(model), random_(seed), widths_(model.startWidths),
        counts_(static_cast<std::size_t>(model.motifs)), sites_(sequences.size()),
        siteCounts_(static_cast<std::size_t>(model.motifs) * 2, 0.0) {
    for (const GibbsSequence& sequence : sequences_) {
      totalBases_ += static_cast<double>(sequence.codes.size());
      std::vector<double> inverse(sequence.codes.size());
      for (std::size_t i = 0; i < inverse.size(); ++i) {
        inverse[i] = std::exp(sequence.background[i] - sequence.background[i + 1]);
      }
      inverseBackground_.push_back(std::move(inverse));
    }
    meanLength_ = sequences_.empty() ? 1 : totalBases_ / static_cast<double>(sequences_.size());
    for (int k = 0; k < model_.motifs; ++k) {
      if (!model_.seeds[static_cast<std::size_t>(k)].empty()) {
        widths_[static_cast<std::size_t>(k)] = static_cast<int>(model_.seeds[static_cast<std::size_t>(k)].size());
      }
    }
    PlaceRandomSites();
    RecountAll();
  }

  void Run(int iterations, int chain, const std::function<void(const std::string&)>& progress) {
    const int warmUp = std::min(kMaxWarmUp, iterations / 5);
    const int patience = std::max(kPatience, iterations / 10);
    int lastBest = 0;
    best_.score = kNegativeInfinity;
    for (int sweep = 0; sweep < iterations; ++sweep) {
      const bool warming = sweep < warmUp;
      const double floor = warming ? 1 - static_cast<double>(sweep) / warmUp : 0;
      for (std::size_t n = 0; n < sequences_.size(); ++n) Resample(n, sweep == 0, floor);
      for (int k = 0; k < model_.motifs; ++k) {
        MoveWidth(k);
        ShiftPhase(k);
      }
      // Warm-up states carry the sites the floor let in, so they are not kept.
      if (warming) continue;
      const double score = AlignmentScore();
      if (score > best_.score + 1e-9) {
        SaveBest(score);
        lastBest = sweep;
      }
      if ((sweep + 1) % kProgressEvery == 0 && progress) {
        progress("chain " + std::to_string(chain + 1) + ": sweep " + std::to_string(sweep + 1) + ", best score " +
                 std::to_string(best_.score));
      }
      if (sweep - lastBest >= patience) break;
    }
    if (best_.score == kNegativeInfinity) SaveBest(AlignmentScore());
  }

  // The sites of the best state's model: in each sequence, given the sites
  // of all the others, every site more likely than not (posterior above
  // 1/2; two such sites cannot overlap), and the motifs they make.
  GibbsResult Result(int chain) {
    RestoreBest();
    GibbsResult result;
    result.chain = chain;
    result.score = best_.score;
    result.motifs.resize(static_cast<std::size_t>(model_.motifs));
    std::vector<Site> reported;
    for (std::size_t n = 0; n < sequences_.size(); ++n) {
      const std::vector<Site> own = sites_[n];
      RemoveSites(n);
      Tables(false, 0);
      Forward(n);
      Backward(n);
      const std::vector<double> forward = LogForward();
      const int length = static_cast<int>(sequences_[n].codes.size());
      for (int k = 0; k < model_.motifs; ++k) {
        const int w = widths_[static_cast<std::size_t>(k)];
        for (const bool minus : {false, true}) {
          for (int i = 0; i + w <= length; ++i) {
            const double ratio = Ratio(k, minus, i);
            if (ratio <= 0) continue;
            const double posterior =
                std::exp(forward[static_cast<std::size_t>(i)] + std::log(pi_[Category(k, minus)] * ratio) +
                         backward_[static_cast<std::size_t>(i + w)] - forward.back());
            if (posterior <= kReported) continue;
            result.motifs[static_cast<std::size_t>(k)].sites.push_back({static_cast<int>(n), i, minus, std::min(1.0, posterior)});
            reported.push_back({static_cast<int>(n), i, k, minus});
          }
        }
      }
      AddSites(n, own);
    }
    for (auto& sites : sites_) sites.clear();
    for (const Site& site : reported) sites_[static_cast<std::size_t>(site.sequence)].push_back(site);
    RecountAll();
    for (int k = 0; k < model_.motifs; ++k) {
      FoundMotif& motif = result.motifs[static_cast<std::size_t>(k)];
      std::sort(motif.sites.begin(), motif.sites.end(), [](const GibbsSite& a, const GibbsSite& b) {
        return a.sequence != b.sequence ? a.sequence < b.sequence : a.start < b.start;
      });
      motif.counts = counts_[static_cast<std::size_t>(k)];
      motif.score = MotifScore(SitesOf(k), widths_[static_cast<std::size_t>(k)]);
    }
    return result;
  }

 private:
  struct Best {
    double score = kNegativeInfinity;
    std::vector<int> widths;
    std::vector<std::vector<Site>> sites;
  };

  static std::size_t Category(int motif, bool minus) { return 1 + static_cast<std::size_t>(motif) * 2 + (minus ? 1 : 0); }

  double Prior(int motif, bool minus) const {
    const AbundancePrior& prior = model_.abundance[static_cast<std::size_t>(motif)];
    if (minus && !model_.bothStrands) return 0;
    return minus ? prior.minus : prior.plus;
  }

  // One site per sequence, of a motif without a seed matrix, at random.
  void PlaceRandomSites() {
    std::vector<int> unseeded;
    for (int k = 0; k < model_.motifs; ++k) {
      if (model_.seeds[static_cast<std::size_t>(k)].empty()) unseeded.push_back(k);
    }
    if (unseeded.empty()) return;
    for (std::size_t n = 0; n < sequences_.size(); ++n) {
      const int k = unseeded[static_cast<std::size_t>(random_.Below(static_cast<int>(unseeded.size())))];
      const bool minusAllowed = Prior(k, true) > 0, plusAllowed = Prior(k, false) > 0;
      if (!minusAllowed && !plusAllowed) continue;
      const bool minus = minusAllowed && (!plusAllowed || random_.Below(2) == 1);
      const int w = widths_[static_cast<std::size_t>(k)];
      const int room = static_cast<int>(sequences_[n].codes.size()) - w + 1;
      if (room <= 0) continue;
      for (int attempt = 0; attempt < 20; ++attempt) {
        const int start = random_.Below(room);
        if (Clear(n, start, w)) {
          sites_[n].push_back({static_cast<int>(n), start, k, minus});
          break;
        }
      }
    }
  }

  bool Clear(std::size_t n, int start, int width) const {
    const auto& codes = sequences_[n].codes;
    if (start < 0 || start + width > static_cast<int>(codes.size())) return false;
    for (int i = start; i < start + width; ++i) {
      if (codes[static_cast<std::size_t>(i)] > 3) return false;
    }
    return true;
  }

  void Count(const Site& site, double sign) {
    const int w = widths_[static_cast<std::size_t>(site.motif)];
    auto& counts = counts_[static_cast<std::size_t>(site.motif)];
    const auto& codes = sequences_[static_cast<std::size_t>(site.sequence)].codes;
    for (int j = 0; j < w; ++j) counts[static_cast<std::size_t>(j)][static_cast<std::size_t>(BaseAt(codes, site, w, j))] += sign;
    siteCounts_[Category(site.motif, site.minus) - 1] += sign;
    backgroundSegments_ -= sign * w;
  }

  void RecountAll() {
    for (int k = 0; k < model_.motifs; ++k) {
      counts_[static_cast<std::size_t>(k)].assign(static_cast<std::size_t>(widths_[static_cast<std::size_t>(k)]), {0, 0, 0, 0});
    }
    std::fill(siteCounts_.begin(), siteCounts_.end(), 0.0);
    backgroundSegments_ = totalBases_;
    for (const auto& sites : sites_) {
      for (const Site& site : sites) Count(site, 1);
    }
  }

  void RemoveSites(std::size_t n) {
    for (const Site& site : sites_[n]) Count(site, -1);
    sites_[n].clear();
  }

  void AddSites(std::size_t n, const std::vector<Site>& sites) {
    sites_[n] = sites;
    for (const Site& site : sites) Count(site, 1);
  }

  // ln p of each segment type and, per motif and strand, ln p of each base
  // at each column, from the sites counted now (the sequence being sampled
  // is out). SEEDED adds the seed matrices as if every sequence held a site
  // of them; FLOOR (0 to 1) gives every motif at least that many expected
  // sites per sequence.
  void Tables(bool seeded, double floor) {
    const std::size_t categories = 1 + static_cast<std::size_t>(model_.motifs) * 2;
    pi_.assign(categories, 0.0);
    std::vector<double> weights(categories, 0.0);
    weights[0] = backgroundSegments_ + model_.backgroundPrior;
    for (int k = 0; k < model_.motifs; ++k) {
      for (const bool minus : {false, true}) {
        const double prior = Prior(k, minus);
        if (prior <= 0 && siteCounts_[Category(k, minus) - 1] <= 0) continue;
        weights[Category(k, minus)] = siteCounts_[Category(k, minus) - 1] + prior;
      }
    }
    double total = 0;
    for (const double weight : weights) total += weight;
    if (floor > 0) {
      const int strands = model_.bothStrands ? 2 : 1;
      const double least = floor * total / (meanLength_ * strands);
      for (std::size_t c = 1; c < categories; ++c) {
        if (weights[c] > 0) weights[c] = std::max(weights[c], least);
      }
    }
    for (std::size_t c = 0; c < categories; ++c) {
      if (weights[c] > 0) pi_[c] = weights[c] / total;
    }
    columns_.resize(static_cast<std::size_t>(model_.motifs) * 2);
    const double seedWeight = static_cast<double>(sequences_.size());
    for (int k = 0; k < model_.motifs; ++k) {
      const int w = widths_[static_cast<std::size_t>(k)];
      const auto& counts = counts_[static_cast<std::size_t>(k)];
      const auto& seed = model_.seeds[static_cast<std::size_t>(k)];
      auto& plus = columns_[static_cast<std::size_t>(k) * 2];
      auto& minus = columns_[static_cast<std::size_t>(k) * 2 + 1];
      plus.assign(static_cast<std::size_t>(w) * 5, 0.0);
      minus.assign(static_cast<std::size_t>(w) * 5, 0.0);
      for (int j = 0; j < w; ++j) {
        std::array<double, 4> column = counts[static_cast<std::size_t>(j)];
        if (seeded && !seed.empty()) {
          for (std::size_t b = 0; b < 4; ++b) column[b] += seedWeight * seed[static_cast<std::size_t>(j)][b];
        }
        const double sum = column[0] + column[1] + column[2] + column[3] + 4 * kColumnPrior;
        for (int b = 0; b < 4; ++b) {
          const double p = (column[static_cast<std::size_t>(b)] + kColumnPrior) / sum;
          plus[static_cast<std::size_t>(j * 5 + b)] = p;
          // The minus strand read on the forward one: column w-1-j, complemented.
          minus[static_cast<std::size_t>((w - 1 - j) * 5 + (3 - b))] = p;
        }
      }
    }
  }

  // The likelihood ratio of a site against the background, from the tables.
  double Ratio(int motif, bool minus, int start) const { return ratios_[RatioSlot(motif, minus) + static_cast<std::size_t>(start)]; }
  std::size_t RatioSlot(int motif, bool minus) const { return (static_cast<std::size_t>(motif) * 2 + (minus ? 1 : 0)) * stride_; }

  // Every site's likelihood ratio in sequence N: products of the columns'
  // probabilities and the bases' inverse background probabilities, so that
  // no exponential is taken per position; 0 where no site may lie.
  void RatiosOf(std::size_t n) {
    const std::vector<std::uint8_t>& codes = sequences_[n].codes;
    const std::vector<double>& inverse = inverseBackground_[n];
    const int length = static_cast<int>(codes.size());
    stride_ = codes.size() + 1;
    ratios_.assign(static_cast<std::size_t>(model_.motifs) * 2 * stride_, 0.0);
    for (int k = 0; k < model_.motifs; ++k) {
      const int w = widths_[static_cast<std::size_t>(k)];
      for (const bool minus : {false, true}) {
        if (pi_[Category(k, minus)] <= 0) continue;
        const double* table = columns_[static_cast<std::size_t>(k) * 2 + (minus ? 1 : 0)].data();
        double* out = &ratios_[RatioSlot(k, minus)];
        for (int i = 0; i + w <= length; ++i) {
          const std::uint8_t* bases = codes.data() + i;
          const double* inverses = inverse.data() + i;
          double product = 1;
          for (int j = 0; j < w; ++j) product *= table[j * 5 + bases[j]] * inverses[j];
          out[i] = product;
        }
      }
    }
  }

  // The forward sums of sequence N as ratios: step_[i] = F(i) / F(i - 1),
  // where F(i) sums the probabilities of the segmentations of the first i
  // bases (relative to all background). Ratios stay near 1 whatever the
  // length, and the product of W - 1 inverse steps gives F(i - w) / F(i - 1).
  void Forward(std::size_t n) {
    RatiosOf(n);
    const int length = static_cast<int>(sequences_[n].codes.size());
    step_.assign(static_cast<std::size_t>(length) + 1, 1.0);
    inverseStep_.assign(static_cast<std::size_t>(length) + 1, 1.0);
    // Raw pointers in the loop over every base: it is most of the work.
    double* steps = step_.data();
    double* inverses = inverseStep_.data();
    const double* ratios = ratios_.data();
    const double* pi = pi_.data();
    const int* widths = widths_.data();
    for (int i = 1; i <= length; ++i) {
      double value = pi[0];
      for (int k = 0; k < model_.motifs; ++k) {
        const int w = widths[k];
        if (i < w) continue;
        const double plus = ratios[RatioSlot(k, false) + static_cast<std::size_t>(i - w)];
        const double minus = ratios[RatioSlot(k, true) + static_cast<std::size_t>(i - w)];
        if (plus == 0 && minus == 0) continue;
        double back = 1;
        for (int t = i - w + 1; t < i; ++t) back *= inverses[t];
        value += (pi[Category(k, false)] * plus + pi[Category(k, true)] * minus) * back;
      }
      steps[i] = value;
      inverses[i] = 1 / value;
    }
  }

  // backward_[i]: ln of the sum over segmentations of the bases from i on;
  // only for the posteriors of the final sites, so kept in logarithms.
  void Backward(std::size_t n) {
    const int length = static_cast<int>(sequences_[n].codes.size());
    backward_.assign(static_cast<std::size_t>(length) + 1, kNegativeInfinity);
    backward_[static_cast<std::size_t>(length)] = 0;
    for (int i = length - 1; i >= 0; --i) {
      double value = backward_[static_cast<std::size_t>(i + 1)] + std::log(pi_[0]);
      for (int k = 0; k < model_.motifs; ++k) {
        const int w = widths_[static_cast<std::size_t>(k)];
        if (i + w > length) continue;
        for (const bool minus : {false, true}) {
          const double ratio = Ratio(k, minus, i);
          if (ratio <= 0) continue;
          value = LogSumExp(value, std::log(pi_[Category(k, minus)] * ratio) + backward_[static_cast<std::size_t>(i + w)]);
        }
      }
      backward_[static_cast<std::size_t>(i)] = value;
    }
  }

  // ln F(i) for every i, from the forward steps.
  std::vector<double> LogForward() const {
    std::vector<double> sums(step_.size(), 0.0);
    for (std::size_t i = 1; i < step_.size(); ++i) sums[i] = sums[i - 1] + std::log(step_[i]);
    return sums;
  }

  // A new segmentation of sequence N drawn given the others' sites, from
  // its end: at base i the last segment is background with probability
  // pi0 F(i-1) / F(i), or a site of width w with pi LR F(i-w) / F(i).
  void Resample(std::size_t n, bool seeded, double floor) {
    RemoveSites(n);
    Tables(seeded, floor);
    Forward(n);
    std::vector<Site> drawn;
    int i = static_cast<int>(sequences_[n].codes.size());
    while (i > 0) {
      double target = random_.Uniform() * step_[static_cast<std::size_t>(i)] - pi_[0];
      int motif = -1;
      bool minus = false;
      for (int k = 0; k < model_.motifs && target >= 0; ++k) {
        const int w = widths_[static_cast<std::size_t>(k)];
        if (i < w) continue;
        double back = 1;
        for (int t = i - w + 1; t < i; ++t) back *= inverseStep_[static_cast<std::size_t>(t)];
        for (const bool strand : {false, true}) {
          target -= pi_[Category(k, strand)] * Ratio(k, strand, i - w) * back;
          if (target < 0 && Ratio(k, strand, i - w) > 0) {
            motif = k;
            minus = strand;
            break;
          }
        }
      }
      if (motif < 0) {
        --i;
        continue;
      }
      i -= widths_[static_cast<std::size_t>(motif)];
      drawn.push_back({static_cast<int>(n), i, motif, minus});
    }
    std::reverse(drawn.begin(), drawn.end());
    AddSites(n, drawn);
  }

  std::vector<Site> SitesOf(int motif) const {
    std::vector<Site> sites;
    for (const auto& inSequence : sites_) {
      for (const Site& site : inSequence) {
        if (site.motif == motif) sites.push_back(site);
      }
    }
    return sites;
  }

  // The columns of SITES of width W against the background they replace.
  double MotifScore(const std::vector<Site>& sites, int width) const {
    std::vector<std::array<double, 4>> columns(static_cast<std::size_t>(width), {0, 0, 0, 0});
    double background = 0;
    for (const Site& site : sites) {
      const GibbsSequence& sequence = sequences_[static_cast<std::size_t>(site.sequence)];
      for (int j = 0; j < width; ++j) columns[static_cast<std::size_t>(j)][static_cast<std::size_t>(BaseAt(sequence.codes, site, width, j))] += 1;
      background += WindowBackground(sequence, site.start, width);
    }
    static constexpr std::array<double, 4> kPrior = {kColumnPrior, kColumnPrior, kColumnPrior, kColumnPrior};
    double score = -background;
    for (const auto& column : columns) score += LogDirichletMultinomial(column.data(), kPrior.data(), 4);
    return score;
  }

  // The segment types' counts under their Dirichlet prior, with BACKGROUND
  // background bases.
  double AbundanceScore(double background) const {
    std::vector<double> counts = {background}, priors = {model_.backgroundPrior};
    for (int k = 0; k < model_.motifs; ++k) {
      for (const bool minus : {false, true}) {
        if (Prior(k, minus) <= 0) continue;
        counts.push_back(siteCounts_[Category(k, minus) - 1]);
        priors.push_back(Prior(k, minus));
      }
    }
    return LogDirichletMultinomial(counts.data(), priors.data(), static_cast<int>(counts.size()));
  }

  // How states are compared: every motif's columns against the background
  // they replace, and its width prior. The abundance term is left out: it
  // charges each site the cost of its position among all, under which "no
  // motif" wins on data as weak as most real sets, so that the mode of the
  // full posterior is rarely what a person asking for K motifs wants.
  double AlignmentScore() const {
    double total = 0;
    for (int k = 0; k < model_.motifs; ++k) {
      const int w = widths_[static_cast<std::size_t>(k)];
      total += MotifScore(SitesOf(k), w) + LogPoisson(w, model_.meanWidth);
    }
    return total;
  }

  // Whether the sites of MOTIF, moved to CANDIDATE (same order as SitesOf)
  // with width WIDTH, stay inside their sequences, off masked bases and off
  // every other site.
  bool Fits(int motif, const std::vector<Site>& candidate, int width) const {
    std::vector<std::pair<int, int>> taken;  // start, end of the sites of one sequence
    std::size_t c = 0;
    for (std::size_t n = 0; n < sites_.size(); ++n) {
      taken.clear();
      for (const Site& site : sites_[n]) {
        if (site.motif == motif) {
          const Site& moved = candidate[c++];
          if (!Clear(n, moved.start, width)) return false;
          taken.push_back({moved.start, moved.start + width});
        } else {
          taken.push_back({site.start, site.start + widths_[static_cast<std::size_t>(site.motif)]});
        }
      }
      std::sort(taken.begin(), taken.end());
      for (std::size_t i = 1; i < taken.size(); ++i) {
        if (taken[i].first < taken[i - 1].second) return false;
      }
    }
    return true;
  }

  void Apply(int motif, const std::vector<Site>& candidate, int width) {
    std::size_t c = 0;
    for (auto& inSequence : sites_) {
      for (Site& site : inSequence) {
        if (site.motif == motif) site = candidate[c++];
      }
      std::sort(inSequence.begin(), inSequence.end(), [](const Site& a, const Site& b) { return a.start < b.start; });
    }
    widths_[static_cast<std::size_t>(motif)] = width;
    RecountAll();
  }

  // One column more or less at one end, accepted with the Metropolis rule;
  // the four moves are equally likely, so the proposal is symmetric.
  void MoveWidth(int k) {
    const int move = random_.Below(4);
    const bool grow = move < 2, atRight = move % 2 == 0;
    const int w = widths_[static_cast<std::size_t>(k)];
    const int width = grow ? w + 1 : w - 1;
    if (width < model_.minWidth || width > model_.maxWidth) return;
    const std::vector<Site> sites = SitesOf(k);
    std::vector<Site> candidate = sites;
    for (Site& site : candidate) {
      // The right end of a minus-strand site is its leftmost base.
      const bool leftmostMoves = atRight == site.minus;
      if (leftmostMoves) site.start += grow ? -1 : 1;
    }
    if (!Fits(k, candidate, width)) return;
    const double siteCount = static_cast<double>(sites.size());
    const double change = MotifScore(candidate, width) - MotifScore(sites, w) +
                          AbundanceScore(backgroundSegments_ - (width - w) * siteCount) -
                          AbundanceScore(backgroundSegments_) + LogPoisson(width, model_.meanWidth) -
                          LogPoisson(w, model_.meanWidth);
    if (change >= 0 || random_.Uniform() < std::exp(change)) Apply(k, candidate, width);
  }

  // All the sites of a motif moved together by up to a few bases, the shift
  // drawn by its posterior.
  void ShiftPhase(int k) {
    const int w = widths_[static_cast<std::size_t>(k)];
    const std::vector<Site> sites = SitesOf(k);
    if (sites.empty()) return;
    const int reach = std::min(kMaxShift, std::max(1, w / 2));
    std::vector<double> logs;
    std::vector<std::vector<Site>> candidates;
    for (int shift = -reach; shift <= reach; ++shift) {
      std::vector<Site> candidate = sites;
      for (Site& site : candidate) site.start += site.minus ? -shift : shift;
      if (shift != 0 && !Fits(k, candidate, w)) continue;
      logs.push_back(MotifScore(candidate, w));
      candidates.push_back(std::move(candidate));
    }
    const auto chosen = static_cast<std::size_t>(random_.Draw(logs));
    if (candidates[chosen][0].start != sites[0].start) Apply(k, candidates[chosen], w);
  }

  void SaveBest(double score) {
    best_.score = score;
    best_.widths = widths_;
    best_.sites = sites_;
  }

  void RestoreBest() {
    widths_ = best_.widths;
    sites_ = best_.sites;
    RecountAll();
  }

  const std::vector<GibbsSequence>& sequences_;
  const GibbsModel& model_;
  Random random_;
  std::vector<int> widths_;
  std::vector<FrequencyMatrix> counts_;
  std::vector<std::vector<Site>> sites_;  // per sequence, by start
  std::vector<double> siteCounts_;        // per motif and strand
  double backgroundSegments_ = 0;
  double totalBases_ = 0, meanLength_ = 1;
  std::vector<std::vector<double>> inverseBackground_;  // per sequence and base, 1 / p(base | bases before)
  std::vector<double> pi_;                        // per segment type
  std::vector<std::vector<double>> columns_;      // per motif and strand: w × 5 probabilities, 0 for masked bases
  std::vector<double> ratios_, step_, inverseStep_, backward_;
  std::size_t stride_ = 0;
  Best best_;
};

}  // namespace

double LogDirichletMultinomial(const double* counts, const double* prior, int categories) {
  double priorSum = 0, countSum = 0, value = 0;
  for (int c = 0; c < categories; ++c) {
    priorSum += prior[c];
    countSum += counts[c];
    if (prior[c] > 0) value += std::lgamma(counts[c] + prior[c]) - std::lgamma(prior[c]);
  }
  return value + std::lgamma(priorSum) - std::lgamma(countSum + priorSum);
}

GibbsResult SampleMotifs(const std::vector<GibbsSequence>& sequences, const GibbsModel& model, const GibbsRun& run) {
  std::vector<GibbsResult> results(static_cast<std::size_t>(std::max(1, run.chains)));
  std::mutex speaking;
  const auto say = [&](const std::string& line) {
    if (!run.progress) return;
    const std::lock_guard<std::mutex> lock(speaking);
    run.progress(line);
  };
  ForEachInParallel(results.size(), static_cast<unsigned>(std::max(1, run.threads)), [&](std::size_t c) {
    // Each chain's numbers come from the master seed and its index alone.
    Chain chain(sequences, model, SplitMix(run.seed ^ SplitMix(c + 1)));
    chain.Run(run.iterations, static_cast<int>(c), say);
    results[c] = chain.Result(static_cast<int>(c));
    say("chain " + std::to_string(c + 1) + " done: score " + std::to_string(results[c].score));
  });
  std::size_t best = 0;
  for (std::size_t c = 1; c < results.size(); ++c) {
    if (results[c].score > results[best].score) best = c;
  }
  return std::move(results[best]);
}

}  // namespace korvan::tools
