#pragma once
// A multiple-motif collapsed Gibbs site sampler (Lawrence et al. 1993;
// Liu, Neuwald & Lawrence 1995). Each sequence is a chain of segments:
// background bases and sites of K motifs on either strand. The motif
// matrices and the segment-type abundances are integrated out under
// Dirichlet priors, so a sweep samples each sequence's whole segmentation
// given the sites of all the others (forward sums, backward sampling).
// After each sweep every motif's width moves by one column at either end
// (Metropolis, under a Poisson prior on the width) and its sites may shift
// together by a few bases (phase shifts). Several chains run from their
// own seeds; the state of highest alignment score (the motifs' columns
// against the background, and their width prior) seen in any chain wins,
// and the sites reported are those its model finds more likely than not.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "discovery/gibbs_arguments.h"

namespace korvan::tools {

struct GibbsSequence {
  std::vector<std::uint8_t> codes;  // 0-3 for A C G T, 4 where no site may lie (N, masked)
  std::vector<double> background;   // running sums of ln p(base | bases before), size + 1
};

using FrequencyMatrix = std::vector<std::array<double, 4>>;

struct GibbsModel {
  int motifs = 1;
  double meanWidth = 12;            // of the Poisson prior on widths
  int minWidth = 3, maxWidth = 30;
  std::vector<int> startWidths;     // per motif
  std::vector<FrequencyMatrix> seeds;  // per motif; empty for a random start
  double backgroundPrior = 1000;
  std::vector<AbundancePrior> abundance;  // per motif
  bool bothStrands = true;
};

struct GibbsRun {
  int iterations = 1000;  // sweeps at most per chain
  int chains = 4;
  int threads = 2;
  std::uint64_t seed = 1;
  // A progress line now and then; called from the chains' threads, one at a time.
  std::function<void(const std::string&)> progress;
};

struct GibbsSite {
  int sequence = 0;
  int start = 0;         // 0-based, the leftmost base on the forward strand
  bool minus = false;
  double posterior = 0;  // of a site of this motif, strand and start, given the other sequences' sites
};

struct FoundMotif {
  FrequencyMatrix counts;  // per column, the bases of the sites read on the motif's strand
  std::vector<GibbsSite> sites;
  double score = 0;        // its columns against the background they replace
};

struct GibbsResult {
  std::vector<FoundMotif> motifs;  // per motif, in the order of the model
  double score = 0;                // the alignment score of the state
  int chain = 0;                   // the chain that found it
};

GibbsResult SampleMotifs(const std::vector<GibbsSequence>& sequences, const GibbsModel& model,
                         const GibbsRun& run);

// ln of the Dirichlet-multinomial probability of COUNTS under pseudo-counts PRIOR.
double LogDirichletMultinomial(const double* counts, const double* prior, int categories);

}  // namespace korvan::tools
