// Multiple Consensus / Matrix Enrichment Level Comparison: the enrichment of
// every motif of a list in positive against negative regions. The motifs'
// thresholds come from the list file, or from the dialog through a
// rewritten list.

#include "commands/command_ids.h"
#include "commands/command_steps.h"
#include "commands/form_blocks.h"
#include "commands/motif/motif_blocks.h"
#include "commands/motif/motif_commands.h"
#include "commands/motif/motif_list_rewrite.h"
#include "install/installation.h"
#include "paths/paths.h"
#include "project/project.h"
#include "text/text.h"

namespace korvan {

namespace {

// Both tools take the list with -mr. When the list is rewritten, the consensus one gets mismatch
// counts and the matrix one a likelihood-ratio cut-off.
constexpr const char* kConsensusTool = "sitescan_word_levels";
constexpr const char* kMatrixTool = "sitescan_pwm_levels";

// "No" (0) rewrites the list with the dialog's thresholds, "Yes" passes it
// as it is; the threshold boxes follow the choice.
Field& AddListChoice(Form& form, const char* label) {
  // The second argument of RadioGroup is left empty and the caller's label is set on the field
  // instead, so each command can word its own question.
  Field& choice = form.Add(RadioGroup("ListSpecified", {}, {"No", "Yes"}));
  choice.label = label;
  return choice;
}

// Ties a box to the ListSpecified group so that it is enabled only under choice 0, "No". That is
// the only case in which its value goes into a rewritten list.
void EnableWhileRewriting(Field& box) {
  box.enabledByRadio = "ListSpecified";
  box.enabledByChoice = 0;
}

// The list the tool reads: the chosen one, or its rewrite.
std::string ListForTool(const Form& form, const std::string& chosen, const char* suffix,
                        const std::string& thresholds, Platform& platform) {
  // Choice 1 passes the chosen path straight to the tool. Any other value goes to RewriteMotifList
  // with the thresholds text, and the path it returns is what Execute puts after -mr.
  if (form["ListSpecified"].number == 1) return chosen;
  return RewriteMotifList(chosen, suffix, thresholds, platform);
}

// Validate fills inputs_, genome_ and list_, and Execute only reads them to build the command
// line.
class ConsensusLevelsCommand : public Command {
 public:
  int id() const override { return cmd::MultipleConsensusEnrichment; }
  std::string menuText() const override { return "Multiple Consensus Enrichment Level Comparison"; }
  std::string caption() const override { return "Motif Enrichment Level Comparison"; }
  std::vector<std::string> tools() const override { return {kConsensusTool}; }

  Form DeclareForm() const override {
    Form form;
    AddEnrichmentInputs(form, "1. Choose a Motif Consensus List",
                        &CKorvanProject::MotifConsensusLists, kConsensusListFilter);
    AddListChoice(form, "Already specified in the motif list file?");
    AddMismatchBoxes(form);
    // MC and MD are looked up by key after AddMismatchBoxes, so these keys must match the ones
    // that function adds.
    EnableWhileRewriting(form["MC"]);
    EnableWhileRewriting(form["MD"]);
    AddConservationOption(form, "Filter by conservation", 0);
    return form;
  }

  std::optional<std::string> Validate(Form& form, const CommandContext& context) override {
    // Each Take step returns on its first problem and skips the steps after it, so the list is
    // only rewritten once inputs and genome have passed.
    if (auto message = TakeEnrichmentInputs(form, kNoMotifList, inputs_)) return message;
    const CGenomeDatabaseItem* genome = nullptr;
    // TakeGenome sets genome. It is dereferenced by TakeConservation below, which is reached only
    // when TakeGenome returned no message.
    if (auto message = TakeGenome(form, genome, genome_)) return message;
    const Mismatches mismatches = TakeMismatches(form);
    // Consensus then degenerate mismatch counts, separated by a tab: counts of 2 and 1 give
    // "2\t1".
    list_ = ListForTool(form, inputs_.motif, kRewrittenConsensusList,
                        Sprintf("%d\t%d", mismatches.consensus, mismatches.degenerate),
                        context.platform);
    return TakeConservation(form, *genome, context.platform, genome_);
  }

  void Execute(const CommandContext& context) override {
    // The region arguments sit between the list and -o, and the conservation arguments come last.
    // The result at inputs_.output opens as a TXT table.
    const std::string line =
        Sprintf("\"%s%s\" -mr %s", context.installation.toolFolder.c_str(), kConsensusTool,
                QuotePath(list_).c_str()) +
        EnrichmentRegionArguments(genome_, inputs_) +
        Sprintf(" -o %s", QuotePath(inputs_.output).c_str()) + ConservationArguments(genome_);
    RunAndOpenTable(context, line, {}, types::TXT, TableKind::TXT, inputs_.output);
  }

 private:
  EnrichmentInputs inputs_;
  MotifGenome genome_;
  std::string list_;
};

// Its settings live under MotifEnrichSummary. There, the saved LikelyHoodRatio value fills the dR
// box, and the motif and output paths are kept as lines.
class MatrixLevelsCommand : public Command {
 public:
  int id() const override { return cmd::MultipleMatrixEnrichment; }
  std::string menuText() const override { return "Multiple Matrix Enrichment Level Comparison"; }
  std::string caption() const override { return "Motif Enrichment Level Comparison"; }
  std::vector<std::string> tools() const override { return {kMatrixTool}; }
  std::string settingsSection() const override { return "MotifEnrichSummary"; }

  Form DeclareForm() const override {
    Form form;
    AddEnrichmentInputs(form, "1. Choose a Motif Matrix List", &CKorvanProject::MotifMatrixLists,
                        kMatrixListFilter);
    AddListChoice(form, "Already specified in the matrix\nlist file?");
    // The box is added and tied to the rewrite choice in one step, with 500.0 as its default.
    EnableWhileRewriting(form.Add(RealBox("dR", "LR >=", 500.0)));
    AddBackgroundOption(form, "Estimate from input sequences", "MC Order =");
    AddConservationOption(form, "Filter by conservation", 1);
    form.Add(CheckBox("RepeatMask", "Use repeat masked data", false));
    form.settings = {{"RepeatMask", Setting::Int, "RepeatMask"},
                     {"PosRegions", Setting::ItemName, "PosRegions"},
                     {"NegRegions", Setting::ItemName, "NegRegions"},
                     {"OutputFile", Setting::Lines, "OutputFile"},
                     {"LikelyHoodRatio", Setting::Double, "dR"},
                     {"MotifFile", Setting::Lines, "MotifFile"}};
    return form;
  }

  std::optional<std::string> Validate(Form& form, const CommandContext& context) override {
    if (auto message = TakeEnrichmentInputs(form, kNoMotifList, inputs_)) return message;
    const CGenomeDatabaseItem* genome = nullptr;
    if (auto message = TakeGenome(form, genome, genome_)) return message;
    // The cut-off is printed with %f, so the default reaches the rewrite as "500.000000".
    list_ = ListForTool(form, inputs_.motif, kRewrittenMatrixList, Sprintf("%f", form["dR"].real),
                        context.platform);
    // The background step comes after the rewrite, so a message from it or from conservation
    // returns with the rewritten list already made.
    if (auto message = TakeBackground(form, *genome, genome_)) return message;
    if (auto message = TakeConservation(form, *genome, context.platform, genome_)) return message;
    repeatMasked_ = form["RepeatMask"].number != 0;
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    std::string line =
        Sprintf("\"%s%s\" -mr %s", context.installation.toolFolder.c_str(), kMatrixTool,
                QuotePath(list_).c_str()) +
        EnrichmentRegionArguments(genome_, inputs_) +
        Sprintf(" -o %s", QuotePath(inputs_.output).c_str()) + BackgroundArguments(genome_, false) +
        ConservationArguments(genome_);
    // The repeat flag is appended only when the box was ticked. Otherwise the tool gets no -u at
    // all.
    if (repeatMasked_) line += " -u 1";
    RunAndOpenTable(context, line, {}, types::TXT, TableKind::TXT, inputs_.output);
  }

 private:
  EnrichmentInputs inputs_;
  MotifGenome genome_;
  std::string list_;
  bool repeatMasked_ = false;
};

}  // namespace

// Each call gives a new command object, so members filled by one Validate are never seen by
// another instance.
std::unique_ptr<Command> MakeConsensusLevelsCommand() {
  return std::make_unique<ConsensusLevelsCommand>();
}
std::unique_ptr<Command> MakeMatrixLevelsCommand() {
  return std::make_unique<MatrixLevelsCommand>();
}

}  // namespace korvan
