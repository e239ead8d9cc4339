/*
 * Builds the form pieces shared by the motif mapping and enrichment commands, then turns the
 * filled-in fields into tool arguments. Each Add function declares fields under keys that its
 * matching Take function reads back. The Take functions return a message on the first missing
 * input; otherwise they fill EnrichmentInputs, Mismatches or MotifGenome. TakeGenome must run
 * first, because TakeBackground and TakeConservation need the genome it resolves.
 * BackgroundArguments and ConservationArguments then format the filled MotifGenome as option
 * strings that a command appends to its tool line.
 */
#include "commands/motif/motif_blocks.h"

#include <utility>

#include "commands/csstat_cutoff.h"
#include "commands/form_blocks.h"
#include "commands/genome_values.h"
#include "paths/paths.h"
#include "project/items.h"
#include "text/text.h"

namespace korvan {

// The open picker sets mustExist, so an external file must already exist. The query limits the
// project side to items of one kind.
Field ItemSourcePair(std::string key, std::string group, ItemQuery query, const char* filter) {
  Field field = CodSourcePair(std::move(key), std::move(group), "Or, from external files",
                              OpenPicker(filter));
  field.query = query;
  return field;
}

// mustExist makes the picker refuse a path that is not there. The open side of every source pair
// built here uses this picker.
Picker OpenPicker(const char* filter) {
  Picker picker;
  picker.filter = filter;
  picker.mustExist = true;
  return picker;
}

// mustExist is left unset because a save target may be a new file.
Picker SavePicker(const char* filter, const char* defaultExt) {
  Picker picker;
  picker.filter = filter;
  picker.defaultExt = defaultExt;
  return picker;
}

// No selection and an empty path give the same message. The path is written only on success, so
// after a failure it keeps its earlier value.
std::optional<std::string> TakeSource(const Field& source, const char* missing,
                                      std::string& path) {
  const auto chosen = SourcePath(source);
  if (!chosen || chosen->empty()) return missing;
  path = *chosen;
  return std::nullopt;
}

// TakeEnrichmentInputs reads these keys back, so renaming a key here means renaming it there too.
void AddEnrichmentInputs(Form& form, const char* motifGroup, ItemQuery motifs,
                         const char* motifFilter) {
  form.Add(ItemSourcePair("MotifFile", motifGroup, motifs, motifFilter));
  form.Add(CodSourcePair("PosRegions", "2. Choose Positive Regions", "Or, from external files",
                         CodOpenPicker()));
  form.Add(CodSourcePair("NegRegions", "3. Choose Negative Regions", "Or, from external files",
                         CodOpenPicker()));
  form.Add(GenomeChoice("4. Choose a Genome"));
  form.Add(OutputBox("OutputFile", "5. Save Results To", SavePicker(kTextFilter, "txt")));
}

// Stops at the first missing input, so the user sees one message at a time. Paths checked before
// the failing one are already written into inputs.
std::optional<std::string> TakeEnrichmentInputs(const Form& form, const char* noMotif,
                                                EnrichmentInputs& inputs) {
  if (auto message = TakeSource(form["MotifFile"], noMotif, inputs.motif)) return message;
  if (auto message = TakeSource(form["PosRegions"], kNoPositive, inputs.positive)) return message;
  if (auto message = TakeSource(form["NegRegions"], kNoNegative, inputs.negative)) return message;
  inputs.output = form["OutputFile"].text;
  if (inputs.output.empty()) return kNoOutput;
  return std::nullopt;
}

// Starts with a blank so it can be appended to a tool line. Each of the three paths passes through
// QuotePath before formatting.
std::string EnrichmentRegionArguments(const MotifGenome& genome, const EnrichmentInputs& inputs) {
  return Sprintf(" -gd %s -i %s -n %s", QuotePath(genome.sequenceFolder).c_str(),
                 QuotePath(inputs.positive).c_str(), QuotePath(inputs.negative).c_str());
}

// The order box is enabled only while choice 1 of BGType is selected. TakeBackground reads the box
// only in that case, so its value is ignored for a precomputed background.
void AddBackgroundOption(Form& form, const char* estimateLabel, const char* orderLabel) {
  const std::string group = "Background";
  form.Add(RadioGroup("BGType", group, {"Precomputed from genome", estimateLabel}));
  Field& order = form.Add(IntegerBox("BGOrde", orderLabel, 3));
  order.group = group;
  order.enabledByRadio = "BGType";
  order.enabledByChoice = 1;
  order.minimum = 0;
}

// choice sets the initially selected CSType. Every box added below is enabled only while bCS is
// checked and its own CSType choice is selected.
void AddConservationOption(Form& form, const char* checkLabel, int choice) {
  const std::string group = "Conservation";
  form.Add(CheckBox("bCS", checkLabel, false)).group = group;
  Field& type = form.Add(RadioGroup("CSType", group, {"CS >= top", "Or, CS >="}, choice));
  type.enabledByCheck = "bCS";
  // "CS >= top" governs the percentage, "Or, CS >=" the cut-off.
  const std::pair<Field, int> boxes[] = {{IntegerBox("CSPercent", "", 10, "%"), 0},
                                         {IntegerBox("CS1", "", 40), 1}};
  // For example, with bCS checked and CSType at 1, CS1 is enabled and CSPercent is disabled.
  for (const auto& [declared, governingChoice] : boxes) {
    Field& box = form.Add(declared);
    box.group = group;
    box.enabledByCheck = "bCS";
    box.enabledByRadio = "CSType";
    box.enabledByChoice = governingChoice;
    box.minimum = 0;
  }
}

void AddMismatchBoxes(Form& form) {
  form.Add(IntegerBox("MC", "Mismatch to Consensus <=", 0)).minimum = 0;
  form.Add(IntegerBox("MD", "Mismatch to Degenerate Consensus <=", 0)).minimum = 0;
}

// The order follows Mismatches: the consensus count from MC first, then the degenerate count from
// MD.
Mismatches TakeMismatches(const Form& form) { return {form["MC"].number, form["MD"].number}; }

// On failure genome is left null and values is untouched. On success the resolved genome is what
// TakeBackground and TakeConservation need.
std::optional<std::string> TakeGenome(const Form& form, const CGenomeDatabaseItem*& genome,
                                      MotifGenome& values) {
  genome = GenomeOf(form["Genome"].item);
  if (genome == nullptr) return kNoGenome;
  values.sequenceFolder = WithTrailingBackslash(SequenceFolder(*genome));
  return std::nullopt;
}

std::optional<std::string> TakeBackground(const Form& form, const CGenomeDatabaseItem& genome,
                                          MotifGenome& values) {
  // Choice 0 means precomputed. Any other value means the background is estimated from the input
  // with the typed order.
  values.precomputed = form["BGType"].number == 0;
  if (!values.precomputed) {
    values.order = form["BGOrde"].number;
    return std::nullopt;
  }
  // dynamic_cast gives null both when there is no default sub item and when that item is not a
  // CGenomeMarkovBGItem. Both cases get the same message.
  const auto* model = dynamic_cast<const CGenomeMarkovBGItem*>(
      genome.DefaultSubItem(CGenomeDatabaseItem::MarkovBackground));
  if (model == nullptr) {
    return "Please specify default background models for the selected genome by clicking "
           "<Advanced> button!";
  }
  // For a precomputed background, the model's own order replaces the BGOrde value, which is
  // disabled for this choice anyway.
  values.backgroundFolder = model->filePath;
  values.backgroundStep = model->step;
  values.order = model->order;
  return std::nullopt;
}

std::optional<std::string> TakeConservation(const Form& form, const CGenomeDatabaseItem& genome,
                                            Platform& platform, MotifGenome& values) {
  // With the filter off, the folder and cut-off keep their earlier values, and
  // ConservationArguments emits nothing.
  values.filter = form["bCS"].number != 0;
  if (!values.filter) return std::nullopt;
  const CItem* scores = genome.DefaultSubItem(CGenomeDatabaseItem::Conservation);
  if (scores == nullptr) {
    return "Please specify default conservation scores for the selected genome by clicking "
           "<Advanced> button!";
  }
  values.conservationFolder = scores->filePath;
  // CSType 1 takes the typed CS1 value directly. Otherwise CsstatCutoff derives the cut-off for
  // the CSPercent top percentage from the conservation folder.
  values.cutoff = form["CSType"].number == 1
                      ? form["CS1"].number
                      : CsstatCutoff(values.conservationFolder, form["CSPercent"].number, platform);
  return std::nullopt;
}

// Example: an estimated order 3 gives " -b 3 -bt region". A precomputed model of order 3 and step
// 50 adds " -bd", the quoted folder and " -bs 50". folderWithSeparator decides whether the folder
// gains a trailing backslash first.
std::string BackgroundArguments(const MotifGenome& values, bool folderWithSeparator) {
  std::string arguments =
      Sprintf(" -b %d -bt %s", values.order, values.precomputed ? "genome" : "region");
  if (values.precomputed) {
    const std::string folder = folderWithSeparator ? WithTrailingBackslash(values.backgroundFolder)
                                                   : values.backgroundFolder;
    arguments += Sprintf(" -bd %s -bs %d", QuotePath(folder).c_str(), values.backgroundStep);
  }
  return arguments;
}

// Example: a cut-off of 40 gives " -c 40 -cd" followed by the quoted conservation folder.
std::string ConservationArguments(const MotifGenome& values) {
  if (!values.filter) return {};
  return Sprintf(" -c %d -cd %s", values.cutoff, QuotePath(values.conservationFolder).c_str());
}

}  // namespace korvan
