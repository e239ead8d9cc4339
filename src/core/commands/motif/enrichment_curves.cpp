// Single Consensus / Matrix Enrichment Curve: how the share of regions
// holding a motif site falls from the top tier of positive regions down,
// against the negative regions.

#include "commands/command_ids.h"
#include "commands/command_steps.h"
#include "commands/form_blocks.h"
#include "commands/motif/motif_blocks.h"
#include "commands/motif/motif_commands.h"
#include "install/installation.h"
#include "paths/paths.h"
#include "project/project.h"
#include "text/text.h"

namespace korvan {

namespace {

// The consensus and matrix tools; each subclass names one in tools() and passes it to LineStart.
constexpr const char* kConsensusTool = "sitescan_word_curve";
constexpr const char* kMatrixTool = "sitescan_pwm_curve";

// The inputs, the genome and the tier size; the members add the motif's
// own values and the options.
class EnrichmentCurveCommand : public Command {
 public:
  // Both curve commands share this caption; only id, menu text and tools differ.
  std::string caption() const override { return "Motif Enrichment Curve"; }

 protected:
  Form CurveForm(const char* motifGroup, ItemQuery motifs, const char* motifFilter) const {
    Form form;
    AddEnrichmentInputs(form, motifGroup, motifs, motifFilter);
    // The tier size defaults to 50; the minimum of 1 is set on the field that Add returns.
    form.Add(IntegerBox("TierSize", "Tier size =", 50)).minimum = 1;
    return form;
  }

  // The inputs' checks, then the genome's; the genome for the options.
  std::optional<std::string> TakeInputs(const Form& form, const CGenomeDatabaseItem*& genome) {
    // Order matters: the input checks run first, so their message wins, and the tier size is read
    // only when both checks pass.
    if (auto message = TakeEnrichmentInputs(form, kNoMotif, inputs_)) return message;
    // Subclasses dereference genome after this returns no message, so this step has to stay before
    // their TakeConservation and TakeBackground calls.
    if (auto message = TakeGenome(form, genome, genome_)) return message;
    tierSize_ = form["TierSize"].number;
    return std::nullopt;
  }

  // "\"%sTOOL\" -m %s -gd %s -i %s -n %s -s %d -o %s".
  std::string LineStart(const CommandContext& context, const char* tool) const {
    // With the default tier size 50, the part after the region arguments reads " -s 50 -o " and
    // the quoted output path; subclasses append their own options after it.
    return Sprintf("\"%s%s\" -m %s", context.installation.toolFolder.c_str(), tool,
                   QuotePath(inputs_.motif).c_str()) +
           EnrichmentRegionArguments(genome_, inputs_) +
           Sprintf(" -s %d -o %s", tierSize_, QuotePath(inputs_.output).c_str());
  }

  void RunAndOpen(const CommandContext& context, const std::string& line) const {
    // Both curves produce a TXT table at the output path given in the form.
    RunAndOpenTable(context, line, {}, types::TXT, TableKind::TXT, inputs_.output);
  }

  EnrichmentInputs inputs_;
  // Protected so subclasses can pass genome_ to TakeConservation and TakeBackground and read it in
  // their Execute.
  MotifGenome genome_;

 private:
  // Private: only TakeInputs sets it and only LineStart reads it.
  int tierSize_ = 0;
};

class ConsensusCurveCommand : public EnrichmentCurveCommand {
 public:
  int id() const override { return cmd::SingleConsensusEnrichment; }
  std::string menuText() const override { return "Single Consensus Enrichment Curve"; }
  std::vector<std::string> tools() const override { return {kConsensusTool}; }

  Form DeclareForm() const override {
    Form form = CurveForm("1. Choose a Motif Consensus", &CKorvanProject::MotifConsensuses,
                          kConsensusFilter);
    AddMismatchBoxes(form);
    AddConservationOption(form, "Filter by conservation", 0);
    return form;
  }

  std::optional<std::string> Validate(Form& form, const CommandContext& context) override {
    const CGenomeDatabaseItem* genome = nullptr;
    if (auto message = TakeInputs(form, genome)) return message;
    // genome was set by TakeInputs, which returned no message; mismatches are read last and cannot
    // fail, since TakeMismatches returns a value.
    if (auto message = TakeConservation(form, *genome, context.platform, genome_)) return message;
    mismatches_ = TakeMismatches(form);
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    // Options follow the shared start in this order: mismatch counts, then conservation arguments.
    RunAndOpen(context, LineStart(context, kConsensusTool) +
                            Sprintf(" -mc %d -md %d", mismatches_.consensus, mismatches_.degenerate) +
                            ConservationArguments(genome_));
  }

 private:
  Mismatches mismatches_;
};

class MatrixCurveCommand : public EnrichmentCurveCommand {
 public:
  int id() const override { return cmd::SingleMatrixEnrichment; }
  std::string menuText() const override { return "Single Matrix Enrichment Curve"; }
  std::vector<std::string> tools() const override { return {kMatrixTool}; }

  Form DeclareForm() const override {
    Form form =
        CurveForm("1. Choose a Motif Matrix", &CKorvanProject::MotifMatrices, kMatrixFilter);
    form.Add(RealBox("dR", "LR >=", 500.0));
    AddBackgroundOption(form, "Estimate from input sequences", "MC Order =");
    AddConservationOption(form, "Filter by conservation", 0);
    return form;
  }

  std::optional<std::string> Validate(Form& form, const CommandContext& context) override {
    const CGenomeDatabaseItem* genome = nullptr;
    if (auto message = TakeInputs(form, genome)) return message;
    // Background is checked before conservation, so its message is the one shown when both fail.
    if (auto message = TakeBackground(form, *genome, genome_)) return message;
    if (auto message = TakeConservation(form, *genome, context.platform, genome_)) return message;
    // Read only after every check passes; "dR" must match the key used in DeclareForm.
    ratio_ = form["dR"].real;
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    // "%f" prints six decimals, so the default 500 becomes " -r 500.000000"; background arguments
    // come before conservation arguments.
    RunAndOpen(context, LineStart(context, kMatrixTool) + Sprintf(" -r %f", ratio_) +
                            BackgroundArguments(genome_, false) + ConservationArguments(genome_));
  }

 private:
  double ratio_ = 0;
};

}  // namespace

std::unique_ptr<Command> MakeConsensusCurveCommand() {
  return std::make_unique<ConsensusCurveCommand>();
}
std::unique_ptr<Command> MakeMatrixCurveCommand() { return std::make_unique<MatrixCurveCommand>(); }

}  // namespace korvan
