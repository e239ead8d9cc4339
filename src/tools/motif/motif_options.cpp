/*
 * Lists the options the motif scanners share and turns their parsed values into checked settings.
 * Each converter throws UsageError on a value outside its range, or on an option given without its
 * partner. A caller therefore gets either a usable setting or an exception.
 */
#include "motif/motif_options.h"

#include "formats/markov_folder.h"

namespace korvan::tools {

std::vector<OptionSpec> GenomeScanOptions() {
  return {{"gd", "FOLDER", "the genome sequence folder", true}, {"o", "FILE", "the output", true}};
}

std::vector<OptionSpec> BackgroundOptions() {
  return {{"b", "ORDER", "the order of the background Markov chain", true},
          {"bt", "TYPE", "genome: the genome's local model (-bd, -bs); region: estimated from the regions", true},
          {"bd", "FOLDER", "the background folder S<step>_W<window>_ORDER<k>"},
          {"bs", "STEP", "the background folder's step"}};
}

std::vector<OptionSpec> ConservationOptions() {
  return {{"c", "CUTOFF", "keep sites whose mean conservation score is at least CUTOFF (with -cd)"},
          {"cd", "FOLDER", "the conservation folder (NAME.cs per chromosome)"}};
}

OptionSpec RepeatsOption() { return {"u", "1", "1: scan repeats (lower case) too"}; }
OptionSpec ExtensionOption() { return {"e", "BASES", "extend each region on both sides"}; }
OptionSpec PositiveOption() { return {"i", "FILE", "the positive COD regions, ranked", true}; }
OptionSpec NegativeOption() { return {"n", "FILE", "the negative COD regions", true}; }
OptionSpec RatioOption() { return {"r", "RATIO", "the likelihood ratio a site must reach", true}; }

std::vector<OptionSpec> MismatchOptions() {
  return {{"mc", "N", "mismatches allowed at A, C, G, T positions", true},
          {"md", "N", "mismatches allowed at degenerate positions", true}};
}

// If -u is absent or has any value other than 1, repeats are left out.
bool WithRepeats(const ParsedOptions& options) { return IntegerOption(options, "u", 0) == 1; }

Mismatches MismatchLimits(const ParsedOptions& options) {
  const std::int64_t plain = IntegerOption(options, "mc", 0);
  const std::int64_t degenerate = IntegerOption(options, "md", 0);
  if (plain < 0 || degenerate < 0) throw UsageError("mismatch limits must be at least 0");
  return {static_cast<int>(plain), static_cast<int>(degenerate)};
}

double Ratio(const ParsedOptions& options) {
  const double ratio = RealOption(options, "r", 0);
  // Written as !(ratio > 0) so that a NaN is rejected too.
  if (!(ratio > 0)) throw UsageError("option -r takes a likelihood ratio above 0");
  return ratio;
}

std::optional<ConservationFilter> Conservation(const ParsedOptions& options) {
  // -c and -cd are given both or neither. With neither, there is no filter.
  if (options.has("c") != options.has("cd")) throw UsageError("options -c and -cd go together");
  if (!options.has("c")) return std::nullopt;
  return ConservationFilter{options.value("cd"), RealOption(options, "c", 0)};
}

int MarkovOrder(const ParsedOptions& options) {
  const std::int64_t order = IntegerOption(options, "b", 0);
  // The upper bound is the largest order a background folder layout supports.
  if (order < 0 || order > formats::kMaxMarkovOrder) {
    throw UsageError("option -b takes an order from 0 to " + std::to_string(formats::kMaxMarkovOrder));
  }
  return static_cast<int>(order);
}

std::unique_ptr<Background> ChosenBackground(const ParsedOptions& options, const std::string& genomeFolder,
                                             const std::vector<Region>& regions) {
  const int order = MarkovOrder(options);
  const std::string& type = options.value("bt");
  // region is tested first, so -bd and -bs are needed only for genome. This branch counts the
  // (order+1)-mers of REGIONS in the genome folder.
  if (type == "region") return EstimatedBackground(order, CountRegionWords(genomeFolder, regions, order));
  if (type != "genome") throw UsageError("option -bt takes genome or region");
  if (!options.has("bd") || !options.has("bs")) throw UsageError("-bt genome needs -bd and -bs");
  // GenomeBackground then checks that the folder's own order and step match -b and -bs.
  return GenomeBackground(options.value("bd"), order, IntegerOption(options, "bs", 0));
}

}  // namespace korvan::tools
