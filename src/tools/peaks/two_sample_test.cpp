/*
 * Implements the two-sample window test. A ChromosomePair counts both samples' reads into windows
 * once and keeps per-strand prefix sums, so a widened background costs two lookups. CallWindows
 * scores each window of the tested side against the other side's background from WindowBackground,
 * using a score cache that lives for one call. The windows it returns are merged and shaped by the
 * caller, and JudgePeak then rescores each peak over its exact bases with RegionBackground. The
 * swapped flag flips every role: the control becomes the tested side, the sample becomes the
 * background and the own share becomes 1 - p0.
 */
#include "peaks/two_sample_test.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "peaks/binomial_test.h"

namespace korvan::tools {

namespace {

// The background with the higher rate: a local bump of the control is not
// averaged away by the wide window, and the wide window steadies the rest.
Background Busier(const Background& a, const Background& b) { return a.perWindow() >= b.perWindow() ? a : b; }

}  // namespace

// Members are built in the order the header declares them, so the window counts and binned sums
// read sample_ and control_ after they are moved in; putting them before those members would make
// them count from the moved-from arguments.
ChromosomePair::ChromosomePair(StrandReads sample, StrandReads control, const WindowGrid& grid)
    : grid_(grid),
      sample_(std::move(sample)),
      control_(std::move(control)),
      sampleWindows_(CountWindows(sample_, grid_)),
      controlWindows_(CountWindows(control_, grid_)),
      sampleForward_(sample_.forward, grid_),
      sampleReverse_(sample_.reverse, grid_),
      controlForward_(control_.forward, grid_),
      controlReverse_(control_.reverse, grid_) {}

Background ChromosomePair::WindowBackground(std::int64_t k, std::int64_t widen, bool swapped) const {
  const auto& windows = swapped ? sampleWindows_ : controlWindows_;
  // The unwidened background is the window's own combined count over a span of exactly one window.
  const Background own{windows.both(static_cast<std::size_t>(k)), 1.0};
  if (widen <= 1) return own;
  const auto [first, last] = grid_.widenedBins(k, widen);
  const BinnedReads& forward = swapped ? sampleForward_ : controlForward_;
  const BinnedReads& reverse = swapped ? sampleReverse_ : controlReverse_;
  // The span is the number of bins the widened range actually covers, over the bins per window,
  // and never less than 1. For example, W 200 and S 50 give 4 bins per window, so -e 5 asks for 20
  // bins; clipped to 12 at a chromosome's start, that is a span of 3.
  const Background wide{forward.Sum(first, last) + reverse.Sum(first, last),
                        std::max(1.0, static_cast<double>(last - first) / static_cast<double>(grid_.binsPerWindow()))};
  return Busier(own, wide);
}

Background ChromosomePair::RegionBackground(std::int64_t start, std::int64_t end, std::int64_t widen,
                                            bool swapped) const {
  const StrandReads& reads = swapped ? sample_ : control_;
  const auto readsBetween = [&](std::int64_t from, std::int64_t to) {
    return ReadsBetween(reads.forward, from, to) + ReadsBetween(reads.reverse, from, to);
  };
  const Background own{readsBetween(start, end), 1.0};
  if (widen <= 1) return own;
  // The region grows by width * (widen - 1) / 2 bases on each side, for example 400 with W 200 and
  // -e 5. Only the start is clamped, to base 1. A region 1001..1300 then becomes 601..1700, a span
  // of 1100 / 300, about 3.67.
  const std::int64_t extra = grid_.width() * (widen - 1) / 2;
  const std::int64_t from = std::max<std::int64_t>(1, start - extra);
  const std::int64_t to = end + extra;
  return Busier(own, {readsBetween(from, to), static_cast<double>(to - from + 1) / static_cast<double>(end - start + 1)});
}

// With span 1 this returns P unchanged. With p 0.5 and span 3 it gives 0.5 / (0.5 + 1.5) = 0.25,
// since the background was counted over three times the bases.
double NullShare(double p, double span) { return p / (p + (1.0 - p) * span); }

// The +1 on both counts keeps the ratio finite when y is 0 and defined when both are 0.
double FoldEnrichment(double x, double y, double p0) { return (x + 1.0) * (1.0 - p0) / ((y + 1.0) * p0); }

namespace {

double OwnShare(const TwoSampleTest& test, bool swapped) { return swapped ? 1.0 - test.p0 : test.p0; }

// The test's score of X reads against the background.
double Score(double x, const Background& background, const TwoSampleTest& test, bool swapped) {
  const double p = NullShare(OwnShare(test, swapped), background.span);
  // n takes the background's total reads over its whole span, not its per-window rate; the span is
  // already folded into p.
  const double n = x + background.reads;
  return test.twoSided ? TwoSidedScore(x, n, p) : UpperTailScore(x, n, p);
}

// Window counts repeat endlessly (most windows hold a few reads), so each
// score is worked out once per run and direction.
class ScoreCache {
 public:
  ScoreCache(const TwoSampleTest& test, bool swapped) : test_(test), swapped_(swapped) {}

  double operator()(double x, const Background& background) {
    // Keys match only on equal doubles, so hits come from repeated whole-read counts and repeated
    // backgrounds.
    const Key key{x, background.reads, background.span};
    const auto found = scores_.find(key);
    if (found != scores_.end()) return found->second;
    const double score = Score(x, background, test_, swapped_);
    scores_.emplace(key, score);
    return score;
  }

 private:
  struct Key {
    double x, reads, span;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const {
      const std::hash<double> h;
      return h(key.x) ^ (h(key.reads) * 0x9e3779b97f4a7c15ULL) ^ (h(key.span) * 0xc2b2ae3d27d4eb4fULL);
    }
  };
  const TwoSampleTest& test_;
  bool swapped_;
  std::unordered_map<Key, double, KeyHash> scores_;
};

}  // namespace

std::vector<CalledWindow> CallWindows(const ChromosomePair& pair, const TwoSampleTest& test, bool swapped,
                                      bool enrichedInControl) {
  const StrandWindows& tested = swapped ? pair.controlWindows() : pair.sampleWindows();
  ScoreCache score(test, swapped);
  std::vector<CalledWindow> called;
  for (std::int64_t k = 0; k < pair.grid().windows(); ++k) {
    const double x = tested.both(static_cast<std::size_t>(k));
    const Background background = pair.WindowBackground(k, test.widen, swapped);
    const double y = background.perWindow();
    // y is the per-window background rate, so the -m limit compares x plus that rate, not the raw
    // control count.
    if (x + y <= 0 || x + y < test.minReads) continue;
    const double p = NullShare(OwnShare(test, swapped), background.span);
    // In the two-sided test, a window whose x falls below its expected share p * n counts as
    // enriched in the control; each pass keeps only its own direction.
    if (test.twoSided && (x < p * (x + background.reads)) != enrichedInControl) continue;
    if (score(x, background) < test.threshold) continue;
    // Control-enriched windows carry the background rate as their value, and all other windows
    // carry the tested count x.
    called.push_back({pair.grid().start(k), pair.grid().end(k), pair.grid().middle(k), enrichedInControl ? y : x});
  }
  return called;
}

void JudgePeak(Peak& peak, const ChromosomePair& pair, const TwoSampleTest& test, bool swapped) {
  const StrandReads& other = swapped ? pair.sample() : pair.control();
  // The other side's reads are counted over exactly the peak's bases, unwidened.
  peak.controlReads = ReadsBetween(other.forward, peak.start, peak.end) + ReadsBetween(other.reverse, peak.start, peak.end);
  const Background background = pair.RegionBackground(peak.start, peak.end, test.widen, swapped);
  // The fold uses the tested side's own share, so swapped peaks are measured with 1 - p0.
  peak.fold = FoldEnrichment(peak.reads(), background.perWindow(), OwnShare(test, swapped));
  peak.score = Score(peak.reads(), background, test, swapped);
}

}  // namespace korvan::tools
