// Extend Regions: every region widened by fixed lengths on its left and
// right, by the assembly's orientation or by the region's strand.

#include "commands/command_ids.h"
#include "commands/form_blocks.h"
#include "commands/command_steps.h"
#include "commands/genome/annotation_commands.h"
#include "commands/genome_values.h"
#include "install/installation.h"
#include "paths/paths.h"
#include "text/text.h"

namespace korvan {

namespace {

// Execute places this name after the tool folder inside one pair of quotes, so folder and name
// reach the shell as a single path.
constexpr const char* kTool = "interval_extend";

class ExtendRegionsCommand : public Command {
 public:
  int id() const override { return cmd::ExtendRegions; }
  std::string menuText() const override { return "Extend Regions"; }
  std::string caption() const override { return "Extend Genomic Regions"; }
  std::vector<std::string> tools() const override { return {kTool}; }

  Form DeclareForm() const override {
    Form form;
    form.Add(GenomeChoice("1. Choose a Genome"));
    form.Add(CodSourcePair("RegionFile", "2. Choose Genomic Regions to be Extended",
                           "Or, from external files", CodOpenPicker()));
    form.Add(OutputBox("OutputFile", "3. Save Results To", CodSavePicker()));
    const std::string parameters = "4. Parameters";
    form.Add(IntegerBox("LeftExtension", "Left Extension =", 100, "bp")).group = parameters;
    form.Add(IntegerBox("RightExtension", "Right Extension =", 100, "bp")).group = parameters;
    // The chosen index goes to the tool unchanged as -t: 0 extends by the assembly's 5'/3'
    // direction and 1 by each region's strand.
    form.Add(RadioGroup("Definition", parameters,
                        {"5'/3' in Genome Assembly", "5'/3' as Determined by Strand Information"}))
        .label = "Left/Right Definition: ";
    return form;
  }

  // Validate checks genome, regions and output in that order and stops at the first one missing;
  // the two lengths and the definition index are then copied as entered.
  std::optional<std::string> Validate(Form& form, const CommandContext&) override {
    const CGenomeDatabaseItem* genome = GenomeOf(form["Genome"].item);
    if (genome == nullptr) return "Please specify a genome!";
    species_ = genome->species;
    databaseFolder_ = genome->databaseFolder;
    const auto region = SourcePath(form["RegionFile"]);
    if (!region || region->empty()) return "Please specify a collection of genomic regions!";
    regionPath_ = *region;
    outputPath_ = form["OutputFile"].text;
    if (outputPath_.empty()) return "Please specify an output file!";
    left_ = form["LeftExtension"].number;
    right_ = form["RightExtension"].number;
    definition_ = form["Definition"].number;
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    // The species is written without quotes, while the paths are quoted; -cn 0 and -a 0 are passed
    // on every run. With the default inputs the line carries "-l 100 -r 100 -t 0".
    const std::string line =
        Sprintf("\"%s%s\" -i %s -l %d -r %d -t %d -d %s -s %s -cn 0 -a 0 -o %s",
                context.installation.toolFolder.c_str(), kTool, QuotePath(regionPath_).c_str(),
                left_, right_, definition_, QuotePath(databaseFolder_).c_str(), species_.c_str(),
                QuotePath(outputPath_).c_str());
    // The widened regions are opened as a COD table once the tool has run.
    RunAndOpenTable(context, line, {}, types::COD, TableKind::COD, outputPath_);
  }

 private:
  std::string species_, databaseFolder_, regionPath_, outputPath_;
  // These hold form numbers as entered, so a negative length reaches the tool just as it was
  // typed.
  int left_ = 0, right_ = 0, definition_ = 0;
};

}  // namespace

std::unique_ptr<Command> MakeExtendRegionsCommand() {
  return std::make_unique<ExtendRegionsCommand>();
}

}  // namespace korvan
