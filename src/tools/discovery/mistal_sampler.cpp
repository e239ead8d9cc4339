/*
 * Runs one chain of the module sampler. A Chain keeps per-motif column counts built from the
 * present sites of every sequence, and each sweep redraws one sequence at a time after taking that
 * sequence's own sites out of those counts. Run calls Sweep, then Count after burn-in or MoveWidth
 * during it, and gathers the tallies into a ChainResult. All draws come from one generator seeded
 * from the settings, so the same sequences and settings repeat the same chain. SiteCounts rebuilds
 * a count matrix from site keys, apart from any chain.
 */
#include "discovery/mistal_sampler.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "discovery/cluster_hmm.h"
#include "motif/motifs.h"

namespace korvan::tools {

namespace {

// Progress is reported about this many times a run: 2000 iterations give a step of 200, and fewer
// than 10 iterations report every sweep.
constexpr int kProgressSteps = 10;

// A site stores no width; it takes widths_ of its motif, so one accepted width move changes every
// site of that motif at once.
struct Site {
  std::size_t start = 0;  // of its bases on the forward strand
  int motif = 0;
  bool reverse = false;
};

using Columns = std::vector<std::array<double, 4>>;

// The code of the base at column COLUMN of a site of width WIDTH, read on
// the site's strand; 4 outside the sequence or at a letter other than ACGT.
int ColumnBase(const ModuleSequence& sequence, std::size_t start, bool reverse, int width, int column) {
  // On the reverse strand column 0 is the rightmost base: start 10 and width 4 read column 0 at 13
  // and column 3 at 10, complemented below by 3 - code.
  const std::int64_t at = reverse ? static_cast<std::int64_t>(start) + width - 1 - column
                                  : static_cast<std::int64_t>(start) + column;
  if (at < 0 || at >= static_cast<std::int64_t>(sequence.size())) return 4;
  const int code = sequence.codes[static_cast<std::size_t>(at)];
  return code > 3 ? 4 : (reverse ? 3 - code : code);
}

// The background's log-probability of the base at AT, as the step between two consecutive
// cumulative entries, so AT + 1 must lie within the background array.
double BackgroundAt(const ModuleSequence& sequence, std::size_t at) {
  return sequence.background[at + 1] - sequence.background[at];
}

// ln of the chance of COUNTS under a Dirichlet-multinomial column.
double ColumnMarginal(const std::array<double, 4>& counts, double pseudo) {
  // The column's bases are scored as a sequence, with no multinomial coefficient: a lone A at
  // pseudo-count 0.5 gives ln(0.5) + ln(1/2) = ln 0.25.
  double total = 0, sum = 0;
  for (const double c : counts) {
    sum += std::lgamma(c + pseudo) - std::lgamma(pseudo);
    total += c;
  }
  return sum + std::lgamma(4 * pseudo) - std::lgamma(total + 4 * pseudo);
}

class Chain {
 public:
  // Every motif starts at width 10 clamped into [minWidth, maxWidth], with zero counts and no
  // sites, so the first sweep scores each base at ln 0.25 under every motif.
  Chain(const std::vector<ModuleSequence>& sequences, const SamplerSettings& settings)
      : sequences_(sequences),
        settings_(settings),
        random_(settings.seed),
        strands_(settings.bothStrands ? 2 : 1),
        widths_(static_cast<std::size_t>(settings.motifs), std::clamp(kStartWidth, settings.minWidth, settings.maxWidth)),
        counts_(static_cast<std::size_t>(settings.motifs)),
        sites_(sequences.size()),
        modules_(sequences.size()) {
    for (std::size_t k = 0; k < counts_.size(); ++k) counts_[k].assign(static_cast<std::size_t>(widths_[k]), {});
  }

  ChainResult Run(const std::function<void(int, double)>& progress) {
    ChainResult result;
    result.moduleHits.resize(sequences_.size());
    for (std::size_t s = 0; s < sequences_.size(); ++s) result.moduleHits[s].assign(sequences_[s].size(), 0);
    const int step = std::max(1, settings_.iterations / kProgressSteps);
    for (int sweep = 1; sweep <= settings_.iterations; ++sweep) {
      const double score = Sweep();
      // Count comes before any width move of the same sweep, and after burn-in no move happens, so
      // every counted key has the motif's final width.
      if (sweep > settings_.burnIn) Count(result, score);
      // Widths settle during burn-in, so the counted sites keep their places.
      if (sweep <= settings_.burnIn) {
        for (int k = 0; k < settings_.motifs; ++k) MoveWidth(k);
      }
      // The last sweep always reports, even when the iterations are not a multiple of the step.
      if (sweep % step == 0 || sweep == settings_.iterations) progress(sweep, score);
    }
    // With burnIn at or above iterations no sweep is kept, and kept and meanScore both stay 0.
    if (result.kept > 0) result.meanScore /= result.kept;
    result.widths = widths_;
    result.lastSites.resize(static_cast<std::size_t>(settings_.motifs));
    for (std::size_t s = 0; s < sites_.size(); ++s) {
      for (const Site& site : sites_[s]) {
        result.lastSites[static_cast<std::size_t>(site.motif)].push_back(Key(s, site));
      }
    }
    return result;
  }

 private:
  static constexpr int kStartWidth = 10;

  // The key takes the motif's present width, so the same start counted at two widths would give
  // two keys.
  SiteKey Key(std::size_t sequence, const Site& site) const {
    return {sequence, site.motif, site.start, widths_[static_cast<std::size_t>(site.motif)], site.reverse};
  }

  // SIGN is +1 or -1; an N or a column past the sequence's ends adds nothing, so a column's total
  // can fall short of the number of sites.
  void Tally(std::size_t sequence, const Site& site, double sign) {
    const auto k = static_cast<std::size_t>(site.motif);
    for (int j = 0; j < widths_[k]; ++j) {
      const int base = ColumnBase(sequences_[sequence], site.start, site.reverse, widths_[k], j);
      if (base < 4) counts_[k][static_cast<std::size_t>(j)][static_cast<std::size_t>(base)] += sign;
    }
  }

  std::vector<SiteKind> Kinds(const ModuleSequence& sequence) const {
    std::vector<SiteKind> kinds;
    // Every kind gets an equal share of the site rate: 3 motifs on both strands give 1/6 each.
    const double share = 1.0 / (strands_ * settings_.motifs);
    for (std::size_t k = 0; k < counts_.size(); ++k) {
      WeightMatrix matrix;
      for (const auto& column : counts_[k]) {
        double total = 0;
        for (const double c : column) total += c;
        std::array<double, 4> row{};
        for (std::size_t b = 0; b < 4; ++b) {
          // Posterior mean of the column under the pseudo-count: an empty column gives ln 0.25 for
          // every base.
          row[b] = std::log((column[b] + settings_.pseudoCount) / (total + 4 * settings_.pseudoCount));
        }
        matrix.logProb.push_back(row);
      }
      // Kinds go forward then reverse for motif 0, then motif 1 and on; Sweep decodes a kind index
      // by this order.
      kinds.push_back({widths_[k], share, SiteRatios(sequence, matrix.logProb)});
      if (strands_ == 2) kinds.push_back({widths_[k], share, SiteRatios(sequence, ReverseComplement(matrix).logProb)});
    }
    return kinds;
  }

  // Each sequence's parse drawn again given the sites of all the others.
  double Sweep() {
    const ClusterRates rates{settings_.moduleRate, settings_.moduleLength, settings_.siteRate};
    double score = 0;
    for (std::size_t s = 0; s < sequences_.size(); ++s) {
      // The sequence's own sites leave the counts first, so its matrices come only from the sites
      // of the other sequences.
      for (const Site& site : sites_[s]) Tally(s, site, -1);
      const std::vector<SiteKind> kinds = Kinds(sequences_[s]);
      const ClusterLattice lattice = SumParses(sequences_[s].size(), rates, kinds, false);
      score += lattice.total;
      // The old parse is dropped whole; the sampled one replaces all its sites and modules.
      sites_[s].clear();
      modules_[s].clear();
      for (const SampledModule& module : SampleParse(lattice, rates, kinds, random_)) {
        modules_[s].emplace_back(module.start, module.end);
        for (const SampledSite& drawn : module.sites) {
          // Decoding the kind: on both strands kind 5 is motif 2 reversed; on one strand kind 3 is
          // motif 3 forward.
          const Site site{drawn.start, static_cast<int>(drawn.kind) / strands_, drawn.kind % 2 == 1 && strands_ == 2};
          sites_[s].push_back(site);
          // Each drawn site goes back into the counts at once, so the next sequence is drawn
          // against it.
          Tally(s, site, 1);
        }
      }
    }
    return score;
  }

  void Count(ChainResult& result, double score) {
    ++result.kept;
    result.meanScore += score;
    for (std::size_t s = 0; s < sequences_.size(); ++s) {
      // Modules are half-open [start, end), each base inside counting one hit for the sweep.
      for (const auto& [start, end] : modules_[s]) {
        for (std::size_t i = start; i < end; ++i) ++result.moduleHits[s][i];
      }
      for (const Site& site : sites_[s]) ++result.siteHits[Key(s, site)];
    }
  }

  // The top 53 bits scaled by 2^-53: uniform in [0, 1), never 1, so ln(u) in MoveWidth is always
  // below 0.
  double Draw() { return static_cast<double>(random_() >> 11) * 0x1.0p-53; }

  // Grow or shrink motif K by a column at one end, on the column's
  // Dirichlet-multinomial likelihood against the background's.
  void MoveWidth(int motif) {
    const auto k = static_cast<std::size_t>(motif);
    // All three draws happen on every call, before the bounds check can return.
    const bool grow = Draw() < 0.5, right = Draw() < 0.5;
    const double u = Draw();
    const int width = widths_[k], next = grow ? width + 1 : width - 1;
    if (next < settings_.minWidth || next > settings_.maxWidth) return;
    // The column gained or lost, in the grown or the present motif.
    const int column = grow ? (right ? width : 0) : (right ? width - 1 : 0);
    std::array<double, 4> counts{};
    double background = 0;
    for (std::size_t s = 0; s < sites_.size(); ++s) {
      for (const Site& site : sites_[s]) {
        if (site.motif != motif) continue;
        // The column read on the grown motif, whose forward start is one
        // base earlier when it grew at the end lying first on the forward
        // strand; on the present motif when it shrinks.
        const bool moves = right == site.reverse;
        // A site at base 0 cannot grow leftward on the forward strand, and one such site rejects
        // the whole move.
        if (grow && moves && site.start == 0) return;
        const std::size_t start = grow && moves ? site.start - 1 : site.start;
        const int w = grow ? next : width;
        const int base = ColumnBase(sequences_[s], start, site.reverse, w, column);
        // A column that falls on an N or past the sequence's end rejects the move for all sites.
        if (base > 3) return;
        counts[static_cast<std::size_t>(base)] += 1;
        const std::size_t at = site.reverse ? start + static_cast<std::size_t>(w - 1 - column)
                                            : start + static_cast<std::size_t>(column);
        background += BackgroundAt(sequences_[s], at);
      }
    }
    // With no sites of the motif the counts are zero and gain is 0, so ln(u) < 0 accepts every
    // move within the bounds.
    const double gain = ColumnMarginal(counts, settings_.pseudoCount) - background;
    // Growing is accepted on the column's gain over the background, shrinking on its loss, with
    // chance min(1, e^gain) or min(1, e^-gain).
    if (!(std::log(u) < (grow ? gain : -gain))) return;
    for (std::size_t s = 0; s < sites_.size(); ++s) {
      for (Site& site : sites_[s]) {
        if (site.motif != motif) continue;
        // Growing or shrinking at the end that lies first on the forward
        // strand moves the forward start.
        if (right == site.reverse) site.start = grow ? site.start - 1 : site.start + 1;
      }
    }
    // Every column index may shift, so the motif's counts are rebuilt from its sites at the new
    // width and starts.
    widths_[k] = next;
    counts_[k].assign(static_cast<std::size_t>(next), {});
    for (std::size_t s = 0; s < sites_.size(); ++s) {
      for (const Site& site : sites_[s]) {
        if (site.motif == motif) Tally(s, site, 1);
      }
    }
  }

  // Only a reference: the sequences must outlive the chain, as they do within one RunChain call.
  const std::vector<ModuleSequence>& sequences_;
  SamplerSettings settings_;
  std::mt19937_64 random_;
  int strands_;
  std::vector<int> widths_;
  // Sums over the present sites of every sequence, except within Sweep, where the sequence being
  // drawn is left out.
  std::vector<Columns> counts_;                  // per motif, per column
  std::vector<std::vector<Site>> sites_;         // per sequence, the present parse
  // Per sequence, the half-open base ranges of the present parse's modules.
  std::vector<std::vector<std::pair<std::size_t, std::size_t>>> modules_;
};

}  // namespace

ChainResult RunChain(const std::vector<ModuleSequence>& sequences, const SamplerSettings& settings,
                     const std::function<void(int, double)>& progress) {
  Chain chain(sequences, settings);
  return chain.Run(progress);
}

// Every key is read at WIDTH, not at the width stored in it; N bases and columns past the ends are
// not counted.
std::vector<std::array<double, 4>> SiteCounts(const std::vector<ModuleSequence>& sequences,
                                              const std::vector<SiteKey>& sites, int width) {
  Columns counts(static_cast<std::size_t>(width));
  for (const auto& [sequence, motif, start, siteWidth, reverse] : sites) {
    for (int j = 0; j < width; ++j) {
      const int base = ColumnBase(sequences[sequence], start, reverse, width, j);
      if (base < 4) counts[static_cast<std::size_t>(j)][static_cast<std::size_t>(base)] += 1;
    }
  }
  return counts;
}

}  // namespace korvan::tools
