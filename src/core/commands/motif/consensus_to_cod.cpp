// Single Consensus -> COD: the sites of a consensus word, with the allowed
// mismatches, in a set of genomic regions, optionally where conservation is
// high.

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

// The executable's name, used both in tools() and in the command line, where it is appended
// directly to the tool folder, so that folder must end with a separator.
constexpr const char* kTool = "sitescan_word_db";

class ConsensusToCodCommand : public Command {
 public:
  int id() const override { return cmd::SingleConsensusToCod; }
  std::string menuText() const override { return "Single Consensus -> COD"; }
  std::string caption() const override { return "Motif Mapping (Consensus)"; }
  std::vector<std::string> tools() const override { return {kTool}; }

  // The field keys given here ("MotifFile", "RegionFile", "OutputFile") are the ones Validate
  // looks up, so renaming one means renaming both.
  Form DeclareForm() const override {
    Form form;
    form.Add(ItemSourcePair("MotifFile", "1. Choose a Motif Consensus",
                            &CKorvanProject::MotifConsensuses, kConsensusFilter));
    form.Add(CodSourcePair("RegionFile", "2. Choose Genomic Regions", "Or, from external files",
                           CodOpenPicker()));
    form.Add(GenomeChoice("3. Choose a Genome"));
    form.Add(OutputBox("OutputFile", "4. Save Results To", CodSavePicker()));
    AddMismatchBoxes(form);
    AddConservationOption(form, "Filter by conservation score", 0);
    return form;
  }

  // Checks run in form order and the first failure's message is returned; members set by earlier
  // steps keep their new values when a later one fails.
  std::optional<std::string> Validate(Form& form, const CommandContext& context) override {
    if (auto message = TakeSource(form["MotifFile"], kNoMotif, motifPath_)) return message;
    if (auto message = TakeSource(form["RegionFile"], kNoRegions, regionPath_)) return message;
    outputPath_ = form["OutputFile"].text;
    if (outputPath_.empty()) return kNoOutput;
    const CGenomeDatabaseItem* genome = nullptr;
    if (auto message = TakeGenome(form, genome, genome_)) return message;
    // TakeConservation dereferences genome, so this step must stay after TakeGenome, which must
    // leave genome set whenever it returns no message.
    if (auto message = TakeConservation(form, *genome, context.platform, genome_)) return message;
    mismatches_ = TakeMismatches(form);
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    // With mismatch counts 1 and 0 the line ends " -mc 1 -md 0", followed by the conservation
    // arguments built from genome_, which Validate filled.
    const std::string line =
        Sprintf("\"%s%s\" -m %s -gd %s -i %s -o %s -mc %d -md %d",
                context.installation.toolFolder.c_str(), kTool, QuotePath(motifPath_).c_str(),
                QuotePath(genome_.sequenceFolder).c_str(), QuotePath(regionPath_).c_str(),
                QuotePath(outputPath_).c_str(), mismatches_.consensus, mismatches_.degenerate) +
        ConservationArguments(genome_);
    RunAndOpenTable(context, line, {}, types::COD, TableKind::COD, outputPath_);
  }

 private:
  std::string motifPath_, regionPath_, outputPath_;
  // Filled by TakeGenome and then TakeConservation; Execute reads its sequenceFolder and passes it
  // to ConservationArguments.
  MotifGenome genome_;
  Mismatches mismatches_;
};

}  // namespace

std::unique_ptr<Command> MakeConsensusToCodCommand() {
  return std::make_unique<ConsensusToCodCommand>();
}

}  // namespace korvan
