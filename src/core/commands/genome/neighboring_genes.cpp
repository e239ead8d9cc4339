// Neighboring Genes: each region annotated with the genes up- and
// downstream of it, from a REFLOCUS annotation of the genome.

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

// Execute places the tool folder and this name inside one pair of quotes.
constexpr const char* kTool = "annot_neighbors";

class NeighboringGenesCommand : public Command {
 public:
  int id() const override { return cmd::NeighboringGenes; }
  std::string menuText() const override { return "Neighboring Genes"; }
  std::string caption() const override { return "Annotate with Neighboring Genes"; }
  std::vector<std::string> tools() const override { return {kTool}; }
  // The form.settings entries are kept under this section name.
  std::string settingsSection() const override { return "HTSGetNeighbourGene"; }

  Form DeclareForm() const override {
    Form form;
    form.Add(GenomeChoice("1. Choose a Genome"));
    form.Add(CodSourcePair("RegionFile", "2. Choose Genomic Regions to be Annotated",
                           "Or, from external files", CodOpenPicker()));
    form.Add(OutputBox("OututFile", "3. Save Results To", CodSavePicker()));
    const std::string options = "4. Advanced Options";
    // The defaults allow genes up to 10,000,000 bp away, with at most 3 non-redundant genes
    // upstream and 3 downstream.
    form.Add(IntegerBox("maxDist", "Max. Distance <=", 10000000, "bp")).group = options;
    form.Add(IntegerBox("nUp", "Upstream go up to", 3, "non-redundant genes")).group = options;
    form.Add(IntegerBox("nDown", "Downstream go up to", 3, "non-redundant genes")).group = options;
    // The output key "OututFile" must be spelled the same way here, in DeclareForm's field and in
    // Validate; "RegionFileParam" names no form field and is StoreOnly, so its value comes only
    // from SetDerived in Validate.
    form.settings = {{"OututFile", Setting::Lines, "OututFile"},
                     {"RegionFileParam", Setting::StoreOnly, {}},
                     {"nUp", Setting::Int, "nUp"},
                     {"nDown", Setting::Int, "nDown"},
                     {"maxDist", Setting::Int, "maxDist"}};
    return form;
  }

  std::optional<std::string> Validate(Form& form, const CommandContext&) override {
    const CGenomeDatabaseItem* genome = GenomeOf(form["Genome"].item);
    if (genome == nullptr) return "Please specify a genome!";
    species_ = genome->species;
    // Only an annotation in REFLOCUS format serves this tool; a genome without one stops
    // validation here.
    const CItem* reflocus = ChosenReflocus(*genome);
    if (reflocus == nullptr) {
      return "No annotation in REFLOCUS format available, please update your genome database!";
    }
    reflocusPath_ = reflocus->filePath;
    const auto region = SourcePath(form["RegionFile"]);
    if (!region || region->empty()) return "Please specify a collection of genomic regions!";
    regionPath_ = *region;
    outputPath_ = form["OututFile"].text;
    if (outputPath_.empty()) return "Please specify an output file!";
    maxDistance_ = form["maxDist"].number;
    up_ = form["nUp"].number;
    down_ = form["nDown"].number;
    // The region path is recorded under the store-only key only after every check has passed, so a
    // rejected form leaves it unset.
    form.SetDerived("RegionFileParam", regionPath_);
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    // With the default inputs the line carries "-g 10000000 -up 3 -down 3"; the species goes
    // unquoted, as in the other commands that use a quoted folder template.
    const std::string line = Sprintf(
        "\"%s%s\" -d %s -s %s -i %s -o %s -g %d -up %d -down %d",
        context.installation.toolFolder.c_str(), kTool, QuotePath(reflocusPath_).c_str(),
        species_.c_str(), QuotePath(regionPath_).c_str(), QuotePath(outputPath_).c_str(),
        maxDistance_, up_, down_);
    // The annotated regions are opened as a COD table.
    RunAndOpenTable(context, line, {}, types::COD, TableKind::COD, outputPath_);
  }

 private:
  std::string species_, reflocusPath_, regionPath_, outputPath_;
  int maxDistance_ = 0, up_ = 0, down_ = 0;
};

}  // namespace

std::unique_ptr<Command> MakeNeighboringGenesCommand() {
  return std::make_unique<NeighboringGenesCommand>();
}

}  // namespace korvan
