// gibbs_discover: new motifs in a set of sequences, from the argument file
// the workbench writes (discovery/gibbs_arguments.h) and the prior
// pseudo-count file it names; the results go beside the output path the
// argument file gives (discovery/gibbs_outputs.h).

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "discovery/discovery_tools.h"
#include "discovery/gibbs_arguments.h"
#include "discovery/gibbs_outputs.h"
#include "discovery/gibbs_sampler.h"
#include "formats/fasta.h"
#include "formats/format_error.h"
#include "formats/markov_folder.h"
#include "motif/markov_background.h"
#include "motif/motifs.h"

namespace korvan::tools {

namespace {

// Defaults for the -seed, -chains and -threads options.
constexpr std::int64_t kDefaultSeed = 20260601;
constexpr int kDefaultChains = 4;
constexpr int kDefaultThreads = 2;
// ModelOf sets minWidth to this or the narrowest start width, whichever is smaller.
constexpr int kNarrowestMotif = 3;
// A motif is reported when its sites are at least this many.
constexpr std::size_t kFewestSites = 2;

constexpr const char* kIgnoredConservation =
    "[Use *.cs?] is 1: conservation scores are not used by this sampler and are ignored";
constexpr const char* kIgnoredFittedBackground =
    "[Use Fitted Background?] is 1: the background is always fitted to the input sequences; the prefix is ignored";

// Keeps the header up to its first space or tab; a header with neither is kept whole.
std::string FirstWord(const std::string& header) {
  const auto end = header.find_first_of(" \t");
  return end == std::string::npos ? header : header.substr(0, end);
}

// The sequences as read, their codes (no site on N, nor on lower case when
// MASKED), and the order-k background fitted to them.
std::vector<GibbsSequence> CodeSequences(const std::vector<NamedSequence>& named, int order, bool masked) {
  // With MASKED, lower-case bases become N before both the word counts and the coding, so masked
  // bases are handled like N.
  const auto masking = [masked](char base) {
    return masked && std::islower(static_cast<unsigned char>(base)) ? 'N' : base;
  };
  // One count per word of order + 1 bases: 4^(order + 1) entries, 16 at order 1.
  std::vector<double> words(std::size_t{1} << (2 * (order + 1)));
  std::vector<std::string> kept(named.size());
  for (std::size_t n = 0; n < named.size(); ++n) {
    kept[n] = named[n].bases;
    std::transform(kept[n].begin(), kept[n].end(), kept[n].begin(), masking);
    // Counts from every sequence go into one shared table, so a single background is fitted to
    // them all.
    formats::CountWords(kept[n], order, words);
  }
  const auto background = EstimatedBackground(order, words);
  const auto cursor = background->Cursor();
  std::vector<GibbsSequence> coded(named.size());
  std::vector<double> reverse;
  for (std::size_t n = 0; n < named.size(); ++n) {
    coded[n].codes.resize(kept[n].size());
    std::transform(kept[n].begin(), kept[n].end(), coded[n].codes.begin(),
                   [](char base) { return static_cast<std::uint8_t>(formats::BaseCode(base)); });
    // The one fitted background is applied to each coded sequence through a single cursor, and the
    // reverse buffer is reused across sequences.
    BackgroundSums(coded[n].codes, 0, *cursor, coded[n].background, reverse);
  }
  return coded;
}

std::vector<NamedSequence> ReadSequences(const std::string& path) {
  formats::FastaReader reader(path);
  formats::FastaRecord record;
  std::vector<NamedSequence> sequences;
  while (reader.Next(record)) sequences.push_back({FirstWord(record.name), record.sequence});
  // A FASTA file with no record stops the run before any sampling.
  if (sequences.empty()) throw formats::FormatError(path, 0, "holds no sequence");
  return sequences;
}

// A seed line's matrix file: relative paths are taken from the argument file's folder.
FrequencyMatrix SeedMatrix(const std::string& argumentFile, const std::string& line) {
  std::filesystem::path path(line);
  if (path.is_relative()) path = std::filesystem::path(argumentFile).parent_path() / path;
  const WeightMatrix matrix = ReadWeightMatrix(path.string());
  FrequencyMatrix frequencies;
  // Each row's four log probabilities are turned back into frequencies by exp, one row per motif
  // position.
  for (const auto& row : matrix.logProb) {
    frequencies.push_back({std::exp(row[0]), std::exp(row[1]), std::exp(row[2]), std::exp(row[3])});
  }
  return frequencies;
}

GibbsModel ModelOf(const std::string& argumentFile, const GibbsArguments& arguments, const AbundancePriors& priors) {
  GibbsModel model;
  model.motifs = arguments.motifs;
  model.meanWidth = arguments.meanWidth;
  model.maxWidth = arguments.maxWidth;
  // Without seed widths every motif starts at the mean width. A seed matrix below then replaces
  // its motif's width with the matrix's row count.
  model.startWidths = arguments.seedWidths.empty()
                          ? std::vector<int>(static_cast<std::size_t>(arguments.motifs), arguments.meanWidth)
                          : arguments.seedWidths;
  model.seeds.resize(static_cast<std::size_t>(arguments.motifs));
  // Only motifs with a seed line are visited; with no lines every seed stays empty, and a NULL
  // line leaves its motif unseeded.
  for (std::size_t k = 0; k < arguments.seedMatrices.size(); ++k) {
    if (arguments.seedMatrices[k] == "NULL") continue;
    model.seeds[k] = SeedMatrix(argumentFile, arguments.seedMatrices[k]);
    if (model.seeds[k].size() > static_cast<std::size_t>(model.maxWidth)) {
      // The error names the seed line as its file, with 0 as the line number.
      throw formats::FormatError(arguments.seedMatrices[k], 0,
                                 "the seed matrix is wider than the maximal motif length " +
                                     std::to_string(model.maxWidth));
    }
    model.startWidths[k] = static_cast<int>(model.seeds[k].size());
  }
  // minWidth is at most 3 and goes lower when a start width is smaller: a seed of width 2 gives 2.
  model.minWidth = std::min(kNarrowestMotif, *std::min_element(model.startWidths.begin(), model.startWidths.end()));
  model.backgroundPrior = priors.background;
  model.abundance = priors.motifs;
  // Any strands value other than 2 means the forward strand only.
  model.bothStrands = arguments.strands == 2;
  return model;
}

void Run(const ParsedOptions& options) {
  const std::string& argumentFile = options.operands()[0];
  GibbsRun run;
  // A negative -seed is converted to a large unsigned value; only -chains and -threads are
  // range-checked.
  run.seed = static_cast<std::uint64_t>(IntegerOption(options, "seed", kDefaultSeed));
  run.chains = static_cast<int>(IntegerOption(options, "chains", kDefaultChains));
  run.threads = static_cast<int>(IntegerOption(options, "threads", kDefaultThreads));
  if (run.chains < 1 || run.threads < 1) throw UsageError("options -chains and -threads take a number of at least 1");
  run.progress = Say;

  const GibbsArguments arguments = ReadGibbsArguments(argumentFile);
  // The pseudo-count file needs the motif count from the arguments to know its row count, so it is
  // read after them.
  const AbundancePriors priors = ReadAbundancePriors(arguments.abundanceFile, arguments.motifs);
  if (arguments.useConservation) Say(kIgnoredConservation);
  if (arguments.useFittedBackground) Say(kIgnoredFittedBackground);
  const GibbsModel model = ModelOf(argumentFile, arguments, priors);
  const std::vector<NamedSequence> sequences = ReadSequences(arguments.fasta);
  const std::vector<GibbsSequence> coded =
      CodeSequences(sequences, arguments.backgroundOrder, arguments.repeatMasked);
  run.iterations = arguments.iterations;

  Say("gibbs_discover: " + std::to_string(sequences.size()) + " sequences, " + std::to_string(model.motifs) +
      " motifs, " + (model.bothStrands ? "both strands" : "forward strand only") + ", seed " +
      std::to_string(run.seed) + ", " + std::to_string(run.chains) + " chains");
  GibbsResult result = SampleMotifs(coded, model, run);

  // The motifs with sites, the most telling first.
  std::vector<FoundMotif> found;
  // Motifs with fewer than two sites are dropped; each kept motif is moved out of result.
  for (FoundMotif& motif : result.motifs) {
    if (motif.sites.size() >= kFewestSites) found.push_back(std::move(motif));
  }
  // stable_sort keeps the sampler's order among motifs with equal scores.
  std::stable_sort(found.begin(), found.end(), [](const FoundMotif& a, const FoundMotif& b) { return a.score > b.score; });
  WriteGibbsOutputs(arguments.output, found, sequences, coded);
  // result.chain counts from 0, so the message shows it plus one.
  Say("gibbs_discover: " + std::to_string(found.size()) + " motifs with sites (chain " +
      std::to_string(result.chain + 1) + ", score " + std::to_string(result.score) + ") in " +
      arguments.output + ".kvs");
}

}  // namespace

// Registers the tool's name, its description, the three options with their defaults, the ARGFILE
// operand and Run.
Tool GibbsDiscoverTool() {
  return {"gibbs_discover",
          "new motifs in a set of sequences by a multiple-motif Gibbs sampler, from an argument file",
          {{{"seed", "N", "the master seed of the chains (default " + std::to_string(kDefaultSeed) + ")"},
            {"chains", "N", "independent chains, the best kept (default " + std::to_string(kDefaultChains) + ")"},
            {"threads", "N", "chains run at once (default " + std::to_string(kDefaultThreads) + ")"}},
           {"ARGFILE"}},
          Run};
}

}  // namespace korvan::tools
