#pragma once
// The argument file the workbench writes for gibbs_discover, and the prior
// pseudo-count file it names. Every line is read in its place; a missing
// line, a line out of order or a value that is no number of the right kind
// throws FormatError naming the file, the line and the entry expected.
//
// The conservation, module and fitted-background lines are read and checked
// but the sampler does not use them (see docs/tools-gibbs.md).

#include <string>
#include <vector>

namespace korvan::tools {

struct AbundancePrior {
  double plus = 0, minus = 0;  // Dirichlet pseudo-counts of a site on each strand
};

struct GibbsArguments {
  std::string fasta;             // [FASTA Sequence]
  std::string output;            // [Output File]: the outputs are named after it
  bool useConservation = false;  // [Use *.cs?]
  std::string conservationPrefix, conservationLikelihood;
  int strands = 2;               // [Strands], a line that may be left out
  int motifs = 0;                // [Motif Number K]
  int meanWidth = 0;             // [Mean Motif Length Lamda]
  int maxWidth = 0;              // [Maximal Motif Length Allowed]
  std::vector<int> seedWidths;   // [Init Motif Length L]: K widths, or none
  std::vector<std::string> seedMatrices;  // the lines after [Init Motif Matrix]: K, or none; "NULL" for none
  std::string abundanceFile;     // [Init Motif Abundance]
  double moduleSize = 0;         // [Init Module Size D]
  int moduleLength = 0;          // [Module Length]
  bool sampleModuleLength = false;
  int backgroundOrder = 0;       // [Order of Background Markov Chain]
  bool useFittedBackground = false;
  std::string fittedBackgroundPrefix;
  int iterations = 0;            // [MCMC Iteration]
  bool repeatMasked = false;     // [Use RepeatMasked data?]
};

GibbsArguments ReadGibbsArguments(const std::string& path);

// Row 1: the background's two pseudo-counts (added together: a background
// base has no strand); row k+1: motif k's. Exactly MOTIFS + 1 rows of two
// non-negative numbers; blank lines and the CR the workbench leaves before
// each line end are passed over.
struct AbundancePriors {
  double background = 0;
  std::vector<AbundancePrior> motifs;
};
AbundancePriors ReadAbundancePriors(const std::string& path, int motifs);

}  // namespace korvan::tools
