#pragma once
// False discovery rates of the regions array_peaks reports, and the
// unbalanced mixture subtraction (UMS, Ji and Wong 2005) that estimates the
// null and enriched densities of a probe statistic from the data.

#include <cstdint>
#include <functional>
#include <vector>

namespace korvan::tools {

struct ProbeRange {
  std::size_t first = 0, count = 0;
};

struct UmsSettings {
  int offset = 1;      // the neighbours that select a probe lie this many probes away on each side
  double g0 = 0.01;    // G0: both neighbours' p-values at least this
  double g1 = 0.05;    // G1: both neighbours' p-values at most this
  int grid = 1000;     // bins of the densities
};

// f0 is the density of the statistic over G0 (probes whose neighbours look
// null); f1 is G1's density less its null share (the part of G1 below G0's
// median tells how much of G1 is null), scaled to integrate to 1. The
// neighbours select and the probe's own statistic is measured, so the
// selection does not bend the densities where the probes' errors are
// independent.
class UmsDensities {
 public:
  double Density0(double x) const { return f0_[Bin(x)]; }
  double Density1(double x) const { return f1_[Bin(x)]; }
  // The share of G0 at or above X.
  double NullUpperTail(double x) const;
  // The share of null probes among all, from the part below G0's median.
  double nullShare() const { return nullShare_; }
  bool hasEnriched() const { return hasEnriched_; }
  std::size_t g0Size() const { return g0Sorted_.size(); }
  std::size_t g1Size() const { return g1Size_; }

  // Both densities again on the same grid, from every probe's statistic
  // weighted by its chance of being ENRICHED and of not being: an EM step
  // of the mixture (Baum-Welch's, with the HMM's posteriors).
  void Refit(const std::vector<double>& statistic, const std::vector<double>& enriched);

 private:
  friend UmsDensities EstimateUms(const std::vector<double>&, const std::vector<double>&,
                                  const std::vector<ProbeRange>&, const UmsSettings&);
  std::size_t Bin(double x) const;
  double low_ = 0, width_ = 1;
  std::vector<double> f0_, f1_, g0Sorted_;
  double nullShare_ = 1;
  bool hasEnriched_ = false;
  std::size_t g1Size_ = 0;
};

// STATISTIC: what the densities are of; PVALUES: each probe's one-sided
// p-value, which selects the sets.
UmsDensities EstimateUms(const std::vector<double>& statistic, const std::vector<double>& pvalues,
                         const std::vector<ProbeRange>& ranges, const UmsSettings& settings);

// Region FDRs as q-values: FDR_AT(s) estimates the FDR of reporting every
// region scoring at least s; each region gets the smallest estimate over
// the cut-offs at or below its score, at most 1.
std::vector<double> RegionQValues(const std::vector<double>& scores, const std::function<double(double)>& fdrAt);

// The FDR at s from null regions: WEIGHT x (null regions scoring >= s) /
// (observed regions scoring >= s).
std::function<double(double)> NullCountFdr(std::vector<double> observed, std::vector<double> null, double weight);

// The seed of permutation R of a run seeded SEED, whatever thread runs it.
std::uint64_t PermutationSeed(std::uint64_t seed, int r);

}  // namespace korvan::tools
