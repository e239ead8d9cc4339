/*
 * Builds the binned densities that UmsDensities serves. EstimateUms sorts probes into G0 and G1 by
 * their neighbours' p-values and smooths each set's statistics with Density onto one grid shared
 * by both densities. It then takes G1's null share out of G1's density to get f1. Refit later
 * rebuilds both densities on that same grid from posterior weights. RegionQValues turns any
 * FDR-at-cut-off function into monotone q-values, NullCountFdr supplies one such function from
 * null region scores, and PermutationSeed derives per-permutation seeds.
 */
#include "arrays/array_fdr.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace korvan::tools {

namespace {

// Added to every density: keeps every statistic possible under both states.
constexpr double kDensityFloor = 1e-12;

// Counts of VALUES (each counted WEIGHTS[i] times, once when no weights
// are given) in the bins, smoothed by a Gaussian kernel of Silverman's
// bandwidth and scaled to a density.
std::vector<double> Density(const std::vector<double>& values, double low, double width, std::size_t bins,
                            const std::vector<double>& weights = {}) {
  // Values below LOW go to bin 0 and values past the last bin go to bin BINS-1, so nothing falls
  // off the grid; e.g. low 0, width 0.5, 4 bins: x = -1 lands in bin 0, and x = 2.1 computes 4.2
  // and is clamped to bin 3.
  std::vector<double> counts(bins, 0.0);
  double n = 0, mean = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double w = weights.empty() ? 1.0 : weights[i];
    counts[std::min(bins - 1, static_cast<std::size_t>(std::max(0.0, (values[i] - low) / width)))] += w;
    n += w;
    mean += w * values[i];
  }
  // With no positive total weight (empty VALUES, or weights summing to zero) the raw counts come
  // back unscaled, which avoids dividing by zero below.
  if (!(n > 0)) return counts;
  mean /= n;
  double sd = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    sd += (weights.empty() ? 1.0 : weights[i]) * (values[i] - mean) * (values[i] - mean);
  }
  // Divides by n-1 but by at least 1, so a single value gives a spread of 0 instead of dividing by
  // zero.
  sd = std::sqrt(sd / std::max(1.0, n - 1));
  // The interquartile range from the binned counts.
  double quartile[2] = {low, low}, seen = 0;
  // Each quartile is the centre of the first bin where the running count reaches 25% and then 75%
  // of n; e.g. n = 8 puts the first quartile in the bin where the running count first reaches 2.
  // Both quartiles can land in one bin, which makes the range 0.
  for (std::size_t b = 0, q = 0; b < bins && q < 2; ++b) {
    seen += counts[b];
    while (q < 2 && seen >= (q == 0 ? 0.25 : 0.75) * n) quartile[q++] = low + (static_cast<double>(b) + 0.5) * width;
  }
  // Silverman's robust spread takes the smaller of the SD and IQR/1.34. When that is not positive
  // it falls back to the SD, and to one bin width when the SD is 0 as well.
  double spread = std::min(sd, (quartile[1] - quartile[0]) / 1.34);
  if (!(spread > 0)) spread = sd > 0 ? sd : width;
  // The bandwidth is 0.9·spread·n^(-1/5), never under one bin, expressed in bins; e.g. spread 1
  // and n 1000 give about 0.226 in value units, which is 22.6 bins at width 0.01.
  const double bandwidth = std::max(width, 0.9 * spread * std::pow(n, -0.2)) / width;  // in bins
  // The kernel is cut at four bandwidths on each side; with 22.6 bins the reach is 91 and the
  // kernel has 183 entries.
  const auto reach = static_cast<std::ptrdiff_t>(std::ceil(4 * bandwidth));
  std::vector<double> kernel(static_cast<std::size_t>(2 * reach + 1));
  for (std::ptrdiff_t k = -reach; k <= reach; ++k) {
    kernel[static_cast<std::size_t>(k + reach)] = std::exp(-0.5 * (k / bandwidth) * (k / bandwidth));
  }
  std::vector<double> density(bins, 0.0);
  const auto size = static_cast<std::ptrdiff_t>(bins);
  for (std::ptrdiff_t b = 0; b < size; ++b) {
    if (counts[static_cast<std::size_t>(b)] == 0) continue;
    // The kernel is clipped at both ends of the grid, so weight that would fall outside is
    // dropped; the rescaling below brings the area back to 1.
    for (std::ptrdiff_t k = std::max(-reach, -b); k <= reach && b + k < size; ++k) {
      density[static_cast<std::size_t>(b + k)] += counts[static_cast<std::size_t>(b)] * kernel[static_cast<std::size_t>(k + reach)];
    }
  }
  // The scaling makes the sum of density times bin width equal 1.
  const double total = std::accumulate(density.begin(), density.end(), 0.0) * width;
  for (double& d : density) d /= total;
  return density;
}

// Counts by a linear scan and returns 0 for an empty set; e.g. {1, 2, 2, 5} at x = 2 gives 3/4.
double ShareAtOrBelow(const std::vector<double>& values, double x) {
  if (values.empty()) return 0;
  const auto below = std::count_if(values.begin(), values.end(), [x](double v) { return v <= x; });
  return static_cast<double>(below) / static_cast<double>(values.size());
}

}  // namespace

std::size_t UmsDensities::Bin(double x) const {
  const double b = std::floor((x - low_) / width_);
  // NaN and anything at or below the first bin map to bin 0, and anything past the grid maps to
  // the last bin; e.g. low 0, width 0.5, 4 bins: x = 1.2 gives bin 2 and x = 9 gives bin 3.
  if (!(b > 0)) return 0;
  return std::min(f0_.size() - 1, static_cast<std::size_t>(b));
}

double UmsDensities::NullUpperTail(double x) const {
  if (g0Sorted_.empty()) return 1;
  // Relies on g0Sorted_ being sorted. The first element at or above x starts the upper tail; e.g.
  // {1, 2, 3, 4} at x = 2.5 gives 2/4.
  const auto at = std::lower_bound(g0Sorted_.begin(), g0Sorted_.end(), x);
  return static_cast<double>(g0Sorted_.end() - at) / static_cast<double>(g0Sorted_.size());
}

UmsDensities EstimateUms(const std::vector<double>& statistic, const std::vector<double>& pvalues,
                         const std::vector<ProbeRange>& ranges, const UmsSettings& settings) {
  UmsDensities ums;
  if (statistic.empty()) {  // every probe left out: nothing to estimate
    // One-bin densities keep Density0 and Density1 indexable, because Bin then always returns 0.
    ums.f0_.assign(1, 1.0);
    ums.f1_.assign(1, kDensityFloor);
    return ums;
  }
  std::vector<double> g0, g1;
  // A negative offset is treated as 0. With 0, both "neighbours" are the probe itself.
  const auto offset = static_cast<std::size_t>(std::max(settings.offset, 0));
  for (const auto& range : ranges) {
    for (std::size_t k = 0; k < range.count; ++k) {
      // The neighbours OFFSET away on each side that the chromosome has.
      double least = 1, most = 0;
      bool any = false;
      for (const bool left : {true, false}) {
        // A side whose neighbour would fall outside this chromosome's range is skipped.
        if (left ? k < offset : k + offset >= range.count) continue;
        const double p = pvalues[range.first + (left ? k - offset : k + offset)];
        least = std::min(least, p);
        most = std::max(most, p);
        any = true;
      }
      // A probe with no neighbour in range on either side joins neither set; e.g. a chromosome of
      // one probe with offset 1.
      if (!any) continue;
      const double x = statistic[range.first + k];
      // A probe joins G0 when every neighbour's p-value is at least g0, and G1 when every one is
      // at most g1. With the defaults 0.01 and 0.05, a probe whose neighbours all lie between the
      // two joins both sets.
      if (least >= settings.g0) g0.push_back(x);
      if (most <= settings.g1) g1.push_back(x);
    }
  }
  if (g0.empty()) g0 = statistic;  // no probe looks null: the whole distribution stands for it
  const auto [lowest, highest] = std::minmax_element(statistic.begin(), statistic.end());
  // The grid always has at least 2 bins.
  const auto bins = static_cast<std::size_t>(std::max(settings.grid, 2));
  ums.low_ = statistic.empty() ? 0 : *lowest;
  // The bins span STATISTIC's minimum to maximum. When all values are equal the width is 1. The
  // maximum itself computes to bin BINS and is clamped into the last bin.
  ums.width_ = statistic.empty() || *highest <= *lowest ? 1 : (*highest - *lowest) / static_cast<double>(bins);
  ums.f0_ = Density(g0, ums.low_, ums.width_, bins);
  std::sort(g0.begin(), g0.end());
  // For an even size this takes the upper of the two middle values. G0 is never empty here, and
  // the median counts itself, so g0Below is at least 1/|G0| and never 0.
  const double median = g0[g0.size() / 2];
  const double g0Below = ShareAtOrBelow(g0, median);
  // The enriched part of G1 lies above the null's median: what G1 has below
  // it is null.
  const double g1Null = g1.empty() ? 1 : std::min(1.0, ShareAtOrBelow(g1, median) / g0Below);
  // E.g. if 40% of all probes and 50% of G0 lie at or below the median, the null share is 0.8. It
  // is capped at 1.
  ums.nullShare_ = std::min(1.0, ShareAtOrBelow(statistic, median) / g0Below);
  ums.f1_.assign(bins, 0.0);
  // f1 is built only when G1 is not entirely null (g1Null below 1).
  if (!g1.empty() && g1Null < 1) {
    const std::vector<double> mixed = Density(g1, ums.low_, ums.width_, bins);
    double total = 0;
    for (std::size_t b = 0; b < bins; ++b) {
      // Subtracts the null part of G1, scaled by its null share, and clips negatives to 0; e.g.
      // mixed 0.3, f0 0.5 and g1Null 0.4 leave 0.1.
      ums.f1_[b] = std::max(0.0, mixed[b] - g1Null * ums.f0_[b]);
      total += ums.f1_[b] * ums.width_;
    }
    // When the subtraction leaves nothing, f1 stays all zero apart from the floor, and
    // hasEnriched_ stays false.
    if (total > 0) {
      for (double& f : ums.f1_) f /= total;
      ums.hasEnriched_ = true;
    }
  }
  // A floor keeps every statistic possible under both states.
  for (std::size_t b = 0; b < bins; ++b) ums.f0_[b] += kDensityFloor, ums.f1_[b] += kDensityFloor;
  // g0 was sorted above, as the lower_bound in NullUpperTail needs.
  ums.g0Sorted_ = std::move(g0);
  ums.g1Size_ = g1.size();
  return ums;
}

// Keeps the grid from EstimateUms (low_, width_ and the bin count), so Bin still matches. ENRICHED
// is read at each index of STATISTIC, and each probe adds 1-p to f0 and p to f1.
void UmsDensities::Refit(const std::vector<double>& statistic, const std::vector<double>& enriched) {
  std::vector<double> background(enriched.size());
  for (std::size_t i = 0; i < enriched.size(); ++i) background[i] = 1 - enriched[i];
  f0_ = Density(statistic, low_, width_, f0_.size(), background);
  f1_ = Density(statistic, low_, width_, f1_.size(), enriched);
  for (std::size_t b = 0; b < f0_.size(); ++b) f0_[b] += kDensityFloor, f1_[b] += kDensityFloor;
}

std::vector<double> RegionQValues(const std::vector<double>& scores, const std::function<double(double)>& fdrAt) {
  std::vector<std::size_t> order(scores.size());
  std::iota(order.begin(), order.end(), 0);
  // Orders regions from the lowest score up; the stable sort keeps tied regions in input order.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return scores[a] < scores[b]; });
  std::vector<double> q(scores.size(), 1.0);
  double best = 1.0;
  for (const std::size_t i : order) {
    // The running minimum gives each region the smallest clamped FDR over cut-offs at or below its
    // score; e.g. scores 1, 2, 3 with FDRs 0.2, 0.5, 0.1 get q-values 0.2, 0.2, 0.1.
    best = std::min(best, std::clamp(fdrAt(scores[i]), 0.0, 1.0));
    q[i] = best;
  }
  return q;
}

std::function<double(double)> NullCountFdr(std::vector<double> observed, std::vector<double> null, double weight) {
  std::sort(observed.begin(), observed.end());
  std::sort(null.begin(), null.end());
  // The copies are sorted once, so each call counts "at least s" with two binary searches.
  return [observed = std::move(observed), null = std::move(null), weight](double s) {
    const auto atLeast = [s](const std::vector<double>& v) {
      return static_cast<double>(v.end() - std::lower_bound(v.begin(), v.end(), s));
    };
    const double called = atLeast(observed);
    // Returns 0 when no observed region reaches s; e.g. weight 0.1, 30 null and 12 observed
    // regions at or above s give 0.25.
    return called > 0 ? weight * atLeast(null) / called : 0.0;
  };
}

std::uint64_t PermutationSeed(std::uint64_t seed, int r) {
  // splitmix64 of the pair: neighbouring indices give unrelated streams.
  std::uint64_t z = seed + 0x9e3779b97f4a7c15ULL * static_cast<std::uint64_t>(r + 1);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace korvan::tools
