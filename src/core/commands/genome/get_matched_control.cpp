// Get Matched Control Region: control regions matched to a set of regions
// by their position relative to genes.

#include "commands/command_ids.h"
#include "commands/command_steps.h"
#include "commands/form_blocks.h"
#include "commands/genome/genome_commands.h"
#include "commands/genome_values.h"
#include "install/installation.h"
#include "paths/paths.h"
#include "platform.h"
#include "project/project.h"
#include "text/text.h"

namespace korvan {

namespace {

// Execute writes the tool folder and this name inside one pair of quotes, so the tool's path
// reaches the shell as one word.
constexpr const char* kTool = "annot_matched_control";

class GetMatchedControlCommand : public Command {
 public:
  int id() const override { return cmd::GetMatchedControlRegion; }
  std::string menuText() const override { return "Get Matched Control Region"; }
  std::string caption() const override { return "Get Matched Control Regions"; }
  std::vector<std::string> tools() const override { return {kTool}; }
  // The keys in form.settings are kept under this section name.
  std::string settingsSection() const override { return "GetMatchControl"; }
  bool checksGenomesFirst() const override { return true; }

  // The three Advanced fields, together with the region and output paths, are listed in
  // form.settings, which pairs each form key with a stored name and a kind: Int for the numbers
  // and the checkbox, Lines for the two paths.
  Form DeclareForm() const override {
    Form form;
    form.Add(CodSourcePair("RegionFile", "Choose Genomic Regions", "From external files"));
    form.Add(OutputBox("OutputFile", "Save To"));
    form.Add(GenomeChoice("Choose Genome", "From the available genomes"));
    form.Add(IntegerBox("RegionLength", "Length of each control region =", 1000, "bp")).group = "Advanced";
    form.Add(IntegerBox("RepeatNumber", "No. of control regions ~=", 1, "* (No. of input regions)"))
        .group = "Advanced";
    form.Add(CheckBox("RemoveOverlapping", "Remove overlapping regions", true)).group = "Advanced";
    form.settings = {{"RegionLength", Setting::Int, "RegionLength"},
                     {"RepeatNumber", Setting::Int, "RepeatNumber"},
                     {"RemoveOverlapping", Setting::Int, "RemoveOverlapping"},
                     {"RegionFile", Setting::Lines, "RegionFile"},
                     {"OutputFile", Setting::Lines, "OutputFile"}};
    return form;
  }

  // The genome comes first, because the annotation and the chromosome-length file are both taken
  // from it; TakeDefaultAnnotation fills annotationPath_ and annotationType_, or it returns the
  // message given here when the genome has no default.
  std::optional<std::string> Validate(Form& form, const CommandContext&) override {
    const CGenomeDatabaseItem* genome = GenomeOf(form["Genome"].item);
    if (genome == nullptr) return "Please select a genome!";
    species_ = genome->species;
    if (auto message = TakeDefaultAnnotation(
            *genome, "Please specify a default annotation by clicking the <Advanced> Button!",
            annotationPath_, annotationType_)) {
      return message;
    }
    chromosomeLengths_ = ChromosomeLengthFile(*genome);
    const auto region = SourcePath(form["RegionFile"]);
    // A missing region source and an empty path get different messages.
    if (!region) return "No regions selected!";
    if (region->empty()) return "Please specify a region file!";
    regionPath_ = *region;
    outputPath_ = form["OutputFile"].text;
    if (outputPath_.empty()) return "Please specify an output file!";
    count_ = form["RepeatNumber"].number;
    length_ = form["RegionLength"].number;
    // The checkbox is turned into exactly 0 or 1 for -nr, so any value other than 1 counts as
    // unchecked.
    removeOverlapping_ = form["RemoveOverlapping"].number == 1 ? 1 : 0;
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    // With the default inputs the line ends in "-n 1 -l 1000 -nr 1": one control region per input
    // region, each 1000 bp long, with overlapping ones removed.
    const std::string line = Sprintf(
        "\"%s%s\" -d %s -dt %d -s %s -c %s -i %s -o %s -n %d -l %d -nr %d",
        context.installation.toolFolder.c_str(), kTool, QuotePath(annotationPath_).c_str(),
        annotationType_, species_.c_str(), QuotePath(chromosomeLengths_).c_str(),
        QuotePath(regionPath_).c_str(), QuotePath(outputPath_).c_str(), count_, length_,
        removeOverlapping_);
    // Unlike the other table commands, this one passes the output file's folder to
    // RunAndOpenTable.
    RunAndOpenTable(context, line, FolderOf(outputPath_), types::COD, TableKind::COD, outputPath_);
  }

 private:
  std::string species_, annotationPath_, chromosomeLengths_, regionPath_, outputPath_;
  int annotationType_ = 0, count_ = 0, length_ = 0, removeOverlapping_ = 0;
};

}  // namespace

std::unique_ptr<Command> MakeGetMatchedControlCommand() {
  return std::make_unique<GetMatchedControlCommand>();
}

}  // namespace korvan
