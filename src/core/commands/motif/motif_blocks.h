#pragma once
// What the known motif mapping and enrichment commands share: the motif and
// sequence inputs, the background and conservation options with what they
// take from the chosen genome, and the arguments those give the tools.

#include <optional>
#include <string>

#include "commands/command.h"
#include "commands/form.h"

namespace korvan {

class CGenomeDatabaseItem;

inline constexpr const char* kConsensusFilter =
    "Motif Consensus (*.cons)|*.cons|All Files (*.*)|*.*||";
inline constexpr const char* kConsensusListFilter =
    "Motif Consensus List (*.consl)|*.consl|All Files (*.*)|*.*||";
inline constexpr const char* kMatrixFilter = "Motif Matrix (*.mat)|*.mat|All Files (*.*)|*.*||";
inline constexpr const char* kMatrixListFilter =
    "Motif Matrix List (*.matl)|*.matl|All Files (*.*)|*.*||";
inline constexpr const char* kFastaFilter = "FASTA Sequences (*.fa)|*.fa|All Files (*.*)|*.*||";
inline constexpr const char* kTextFilter = "Text File (*.txt)|*.txt|All Files (*.*)|*.*||";

inline constexpr const char* kNoMotif = "Please specify a motif!";
inline constexpr const char* kNoMotifList = "Please specify a motif list!";
inline constexpr const char* kNoRegions = "Please specify a collection of genomic regions!";
inline constexpr const char* kNoPositive = "Please specify positive regions!";
inline constexpr const char* kNoNegative = "Please specify negative regions!";
inline constexpr const char* kNoOutput = "Please specify an output file!";
inline constexpr const char* kNoGenome = "Please specify a genome!";

// A source pair over the project's items of one kind, with an open picker
// of the filter; the external radio reads "Or, from external files".
Field ItemSourcePair(std::string key, std::string group, ItemQuery query, const char* filter);
Picker OpenPicker(const char* filter);
Picker SavePicker(const char* filter, const char* defaultExt);

// The path a source pair gives, or the message when its project side has
// no selection or the path is empty.
std::optional<std::string> TakeSource(const Field& source, const char* missing,
                                      std::string& path);

// What a command takes from the chosen genome and the two options.
struct MotifGenome {
  std::string sequenceFolder;  // ending with a separator
  // Background: type "genome" with the default model, or "region".
  bool precomputed = true;
  std::string backgroundFolder;
  int backgroundStep = 0, order = 0;
  // Conservation filter.
  bool filter = false;
  std::string conservationFolder;
  int cutoff = 0;
};

// The inputs of the enrichment curves and level comparisons: the motif
// "MotifFile" from the group, the positive and negative regions
// "PosRegions" and "NegRegions", the genome and the text output.
void AddEnrichmentInputs(Form& form, const char* motifGroup, ItemQuery motifs,
                         const char* motifFilter);
struct EnrichmentInputs {
  std::string motif, positive, negative, output;
};
// Their checks in order: motif, positive, negative, output.
std::optional<std::string> TakeEnrichmentInputs(const Form& form, const char* noMotif,
                                                EnrichmentInputs& inputs);
// " -gd %s -i %s -n %s" with the genome folder and both region sets.
std::string EnrichmentRegionArguments(const MotifGenome& genome, const EnrichmentInputs& inputs);

// "Precomputed from genome" (0) / estimated from the input (1) as "BGType",
// with the order "BGOrde" (default 3) enabled only by the second choice.
void AddBackgroundOption(Form& form, const char* estimateLabel, const char* orderLabel);
// The conservation filter "bCS" (off) with its choice "CSType" of
// "CS >= top" "CSPercent" % (10) or "Or, CS >=" "CS1" (40).
void AddConservationOption(Form& form, const char* checkLabel, int choice);

// "Mismatch to Consensus <=" "MC" and "Mismatch to Degenerate Consensus
// <=" "MD", both 0.
void AddMismatchBoxes(Form& form);
struct Mismatches {
  int consensus = 0, degenerate = 0;
};
Mismatches TakeMismatches(const Form& form);

// The genome check, then the sequence folder.
std::optional<std::string> TakeGenome(const Form& form, const CGenomeDatabaseItem*& genome,
                                      MotifGenome& values);
// The background check: a precomputed background needs the genome's
// default model.
std::optional<std::string> TakeBackground(const Form& form, const CGenomeDatabaseItem& genome,
                                          MotifGenome& values);
// The conservation check, then the cut-off: typed, or computed for the top
// percentage (a missing statistics file is reported and gives 0).
std::optional<std::string> TakeConservation(const Form& form, const CGenomeDatabaseItem& genome,
                                            Platform& platform, MotifGenome& values);

// " -b %d -bt %s" and, for a precomputed background, " -bd %s -bs %d".
std::string BackgroundArguments(const MotifGenome& values, bool folderWithSeparator);
// " -c %d -cd %s" while the filter is on, else nothing.
std::string ConservationArguments(const MotifGenome& values);

}  // namespace korvan
