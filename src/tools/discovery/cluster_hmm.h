#pragma once
// The hidden Markov model of motif modules along one sequence, shared by
// the module scanner and the module sampler.
//
// A sequence is read as a run of chunks. Outside a module a chunk is one
// background base; after it a module starts with chance x (the module
// rate). Inside a module a chunk is either one background base (chance
// 1 - s) or a whole motif site (chance s, the site rate, shared among the
// site kinds: each motif on each strand searched); after each chunk the
// module ends with chance 1 / L, so a module holds about L chunks. The
// sequence starts outside with chance 1 - x.
//
// Every number is a log likelihood ratio against the background alone: a
// background base counts 0, a site the ln ratio of its bases under the
// motif and under the background. The sums are kept in logs, so long
// sequences and strong sites neither overflow nor underflow.

#include <cstdint>
#include <random>
#include <vector>

namespace korvan::tools {

struct ClusterRates {
  double module = 0;  // x: per base outside, chance a module starts after it
  double length = 1;  // L: a module ends after a chunk with chance 1 / L
  double site = 0;    // s: per chunk inside a module, chance it is a site
};

// One kind of site: a motif on one strand.
struct SiteKind {
  int width = 1;
  double share = 1;  // its part of the site rate; the shares add up to 1
  // Per start position, ln p(site | motif) - ln p(site | background); -inf
  // where no site of this kind can start (past the end, across an N).
  std::vector<double> ratio;
};

struct ClusterLattice {
  // Per boundary 0..n (before base j): ln of the ratio of every parse of
  // the bases before j that leaves the next chunk to the outside (outside)
  // or to a module (inside); and of the rest of the sequence given that.
  std::vector<double> outside, inside, outsideAfter, insideAfter;
  double total = 0;  // ln p(sequence | model) - ln p(sequence | background)
};

// Forward and backward sums over the N bases; without BACKWARD only the
// forward ones (all SampleParse needs).
ClusterLattice SumParses(std::size_t n, const ClusterRates& rates, const std::vector<SiteKind>& kinds,
                         bool backward = true);

// Per base, the chance it lies inside a module.
std::vector<double> ModulePosterior(const ClusterLattice& lattice);
// Per start position, the chance a site of KINDS[KIND] starts there.
std::vector<double> SitePosterior(const ClusterLattice& lattice, const ClusterRates& rates,
                                  const std::vector<SiteKind>& kinds, std::size_t kind);

// ln ratio of bases [FROM, UNTIL) read wholly as module content (background
// bases and sites, without the chances of entering and leaving).
double ModuleContentScore(std::size_t from, std::size_t until, const ClusterRates& rates,
                          const std::vector<SiteKind>& kinds);

struct SampledSite {
  std::size_t start = 0;
  std::size_t kind = 0;
};
struct SampledModule {
  std::size_t start = 0, end = 0;  // bases [start, end)
  std::vector<SampledSite> sites;
};

// One parse drawn from its posterior given the forward sums, modules in
// order along the sequence.
std::vector<SampledModule> SampleParse(const ClusterLattice& lattice, const ClusterRates& rates,
                                       const std::vector<SiteKind>& kinds, std::mt19937_64& random);

// ln(e^a + e^b), exact when either is -inf.
double LogAdd(double a, double b);

}  // namespace korvan::tools
