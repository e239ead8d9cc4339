#pragma once
// Background models of read counts per window, fitted to the bulk of the
// windows' count histogram: the windows with at most a cut-off of reads,
// where bound sites are rare, by maximum likelihood of the distribution
// truncated at that cut-off, so the fit is not dragged by the sites and
// not biased by the cut.

#include <cstdint>
#include <vector>

namespace korvan::tools {

// histogram[k] = windows holding k reads.
using CountHistogram = std::vector<std::uint64_t>;

struct PoissonFit {
  double mean = 0;
};

struct NegativeBinomialFit {
  double mean = 0;
  double size = 0;  // the dispersion r: variance = mean + mean^2 / size
};

// The bulk's upper end: the 99th percentile of the counts, at least 3 so
// that two parameters can be told apart.
std::uint64_t BulkLimit(const CountHistogram& histogram);

PoissonFit FitPoisson(const CountHistogram& histogram, std::uint64_t limit);
NegativeBinomialFit FitNegativeBinomial(const CountHistogram& histogram, std::uint64_t limit);

// Probabilities of exactly k and of at least k.
double PoissonProbability(const PoissonFit& fit, std::uint64_t k);
double PoissonAtLeast(const PoissonFit& fit, std::uint64_t k);
double NegativeBinomialProbability(const NegativeBinomialFit& fit, std::uint64_t k);
double NegativeBinomialAtLeast(const NegativeBinomialFit& fit, std::uint64_t k);

}  // namespace korvan::tools
