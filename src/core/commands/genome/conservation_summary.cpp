// Get Conservation Summary: conservation scores of a set of regions, counted
// only at positions above a cut-off.

#include "commands/command_ids.h"
#include "commands/command_steps.h"
#include "commands/csstat_cutoff.h"
#include "commands/form_blocks.h"
#include "commands/genome/summary_commands.h"
#include "commands/genome_values.h"
#include "install/installation.h"
#include "paths/paths.h"
#include "platform.h"
#include "project/project.h"
#include "text/text.h"

namespace korvan {

namespace {

// Execute joins this tool name to the installation's tool folder, and tools() reports it as the
// command's one tool.
constexpr const char* kTool = "cons_region_summary";

class ConservationSummaryCommand : public Command {
 public:
  int id() const override { return cmd::GetConservationSummary; }
  std::string menuText() const override { return "Get Conservation Summary"; }
  std::string caption() const override {
    return "Summarize Conservation Scores for Genomic Regions";
  }
  std::vector<std::string> tools() const override { return {kTool}; }

  // Validate reads these fields back by key, so the keys given here and there must agree; the
  // field order is the order of the numbered steps shown.
  Form DeclareForm() const override {
    Form form;
    form.Add(GenomeChoice("1. Choose a Genome"));
    form.Add(CodSourcePair("RegionFile", "2. Choose Genomic Regions", "Or, from external files",
                           CodOpenPicker()));
    form.Add(OutputBox("OutputFile", "3. Save Results To", CodSavePicker()));
    const std::string option = "4. Conservation Option";
    // Index 0 takes a top percentage of the genome and index 1 takes a fixed minimum score; the
    // two real boxes share the option group, so they show under these choices.
    Field& cutoffType = form.Add(RadioGroup("CutoffType", option, {"CS >= top", "Or, CS >="}));
    cutoffType.label = "Only analyze positions with conservation score";
    form.Add(RealBox("TopPercent", "", 10, "% of the genome")).group = option;
    form.Add(RealBox("MinScore", "", 40)).group = option;
    return form;
  }

  // Validate copies every input Execute needs into the members and returns the message for the
  // first missing one, in the order genome, default conservation score, regions, output; Execute
  // uses these members only after Validate has returned no message.
  std::optional<std::string> Validate(Form& form, const CommandContext& context) override {
    const CGenomeDatabaseItem* genome = GenomeOf(form["Genome"].item);
    if (genome == nullptr) return "Please specify a genome!";
    databaseFolder_ = genome->databaseFolder;
    const CItem* conservation = genome->DefaultSubItem(CGenomeDatabaseItem::Conservation);
    if (conservation == nullptr) {
      return "Please specify a default conservation score by clicking <Advanced> button!";
    }
    conservationFolder_ = conservation->filePath;
    const auto region = SourcePath(form["RegionFile"]);
    if (!region || region->empty()) return "Please specify a collection of genomic regions!";
    regionPath_ = *region;
    outputPath_ = form["OutputFile"].text;
    if (outputPath_.empty()) return "Please specify an output file!";
    // An unreadable statistics file is reported but does not keep the
    // dialog open: the cut-off falls back to 0.
    const double cutoff =
        form["CutoffType"].number == 1
            ? form["MinScore"].real
            : CsstatCutoff(conservationFolder_, form["TopPercent"].real, context.platform);
    // The score is kept in the form that ToolCutoff gives, and that form is what Execute passes as
    // -c.
    cutoff_ = ToolCutoff(cutoff);
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    const std::string tool = QuotePath(context.installation.toolFolder + kTool);
    // The tool path is quoted as a whole, and the database folder gets a trailing backslash before
    // quoting; %f writes the cut-off with six decimals, so 40 becomes 40.000000.
    const std::string line =
        Sprintf("%s -gd %s -i %s -o %s -c %f -cd %s", tool.c_str(),
                QuotePath(WithTrailingBackslash(databaseFolder_)).c_str(),
                QuotePath(regionPath_).c_str(), QuotePath(outputPath_).c_str(), cutoff_,
                QuotePath(conservationFolder_).c_str());
    // RunAndOpenTable runs the line and then opens the output file as a COD table.
    RunAndOpenTable(context, line, {}, types::COD, TableKind::COD, outputPath_);
  }

 private:
  // These members are filled by Validate and read by Execute; between the two calls they are the
  // command's only state.
  std::string databaseFolder_, conservationFolder_, regionPath_, outputPath_;
  double cutoff_ = 0;
};

}  // namespace

std::unique_ptr<Command> MakeConservationSummaryCommand() {
  return std::make_unique<ConservationSummaryCommand>();
}

}  // namespace korvan
