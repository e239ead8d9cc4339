// Get Location Summary: how a set of regions lies relative to the genes of
// the genome's default annotation, as one text table.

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

// Execute joins the tool folder to this name and quotes the result as one path.
constexpr const char* kTool = "annot_location_summary";

class LocationSummaryCommand : public Command {
 public:
  int id() const override { return cmd::GetLocationSummary; }
  std::string menuText() const override { return "Get Location Summary"; }
  std::string caption() const override { return "Summarize Physical Distributions"; }
  std::vector<std::string> tools() const override { return {kTool}; }

  Form DeclareForm() const override {
    Form form;
    form.Add(GenomeChoice("1. Choose a Genome"));
    form.Add(CodSourcePair("RegionFile", "2. Choose Genomic Regions to be Annotated",
                           "Or, from external files", CodOpenPicker()));
    // The picker filters for tab-delimited .txt files with "txt" as the default extension, which
    // matches the TXT table opened by Execute.
    form.Add(OutputBox(
        "OutputFile", "3. Save Results To",
        FilePicker("Tab-delimited Text File (*.txt)|*.txt|All Files (*.*)|*.*||", "txt", false)));
    return form;
  }

  // Validate checks in the order genome, default annotation, regions, output and stops at the
  // first gap; TakeDefaultAnnotation fills annotationPath_ and annotationType_ or returns the
  // given message.
  std::optional<std::string> Validate(Form& form, const CommandContext&) override {
    const CGenomeDatabaseItem* genome = GenomeOf(form["Genome"].item);
    if (genome == nullptr) return "Please specify a genome!";
    species_ = genome->species;
    if (auto message = TakeDefaultAnnotation(
            *genome,
            "No default annotation available, please update your genome database or its settings!",
            annotationPath_, annotationType_)) {
      return message;
    }
    const auto region = SourcePath(form["RegionFile"]);
    if (!region || region->empty()) return "Please specify a collection of genomic regions!";
    regionPath_ = *region;
    outputPath_ = form["OutputFile"].text;
    if (outputPath_.empty()) return "Please specify an output file!";
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    // Unlike the tools started by a quoted folder template, this one is named
    // by its whole path, and its species may hold a blank.
    const std::string tool = context.installation.toolFolder + kTool;
    // -r 0 is fixed, and annotationType_ is passed as a plain number with -dt.
    const std::string line =
        Sprintf("%s -d %s -dt %d -s %s -i %s -o %s -r 0", QuotePath(tool).c_str(),
                QuotePath(annotationPath_).c_str(), annotationType_, QuotePath(species_).c_str(),
                QuotePath(regionPath_).c_str(), QuotePath(outputPath_).c_str());
    // The output is a text table, so it is added and opened as TXT rather than COD.
    RunAndOpenTable(context, line, {}, types::TXT, TableKind::TXT, outputPath_);
  }

 private:
  // Validate fills these members, and Execute reads them.
  std::string species_, annotationPath_, regionPath_, outputPath_;
  int annotationType_ = 0;
};

}  // namespace

std::unique_ptr<Command> MakeLocationSummaryCommand() {
  return std::make_unique<LocationSummaryCommand>();
}

}  // namespace korvan
