#pragma once
// The options the motif scanners share, as the workbench's command lines
// give them, and what they become: the background, the conservation
// filter, the repeats rule and the region extension.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "motif/markov_background.h"
#include "motif/region_scan.h"
#include "options.h"

namespace korvan::tools {

// -gd FOLDER -i COD -o OUT
std::vector<OptionSpec> GenomeScanOptions();
// -b ORDER -bt genome|region -bd FOLDER -bs STEP
std::vector<OptionSpec> BackgroundOptions();
// -c CUTOFF -cd FOLDER
std::vector<OptionSpec> ConservationOptions();
OptionSpec RepeatsOption();    // -u 1
OptionSpec ExtensionOption();  // -e BASES
OptionSpec PositiveOption();   // -i, the positive regions
OptionSpec NegativeOption();   // -n
// -mc N -md N
std::vector<OptionSpec> MismatchOptions();
OptionSpec RatioOption();      // -r

// Whether windows holding repeats are scanned (-u 1).
bool WithRepeats(const ParsedOptions& options);
Mismatches MismatchLimits(const ParsedOptions& options);
// -r: the likelihood ratio a site must reach, above 0.
double Ratio(const ParsedOptions& options);
std::optional<ConservationFilter> Conservation(const ParsedOptions& options);

// The background of -bt: the genome's folder (-bd, -bs), or estimated from
// REGIONS' bases, with the order of -b.
std::unique_ptr<Background> ChosenBackground(const ParsedOptions& options, const std::string& genomeFolder,
                                             const std::vector<Region>& regions);
// The order of -b, from 0 to the largest the folder layout allows.
int MarkovOrder(const ParsedOptions& options);

}  // namespace korvan::tools
