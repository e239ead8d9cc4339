// Closest Gene: each region annotated with the one gene nearest to it.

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

// Appended directly to the installation's tool folder to form the executable path.
constexpr const char* kTool = "annot_nearest";

class ClosestGeneCommand : public Command {
 public:
  int id() const override { return cmd::ClosestGene; }
  std::string menuText() const override { return "Closest Gene"; }
  std::string caption() const override { return "Annotate with the Closest Gene"; }
  std::vector<std::string> tools() const override { return {kTool}; }
  std::string settingsSection() const override { return "HTSGetNearestGene"; }
  bool checksGenomesFirst() const override { return true; }

  Form DeclareForm() const override {
    Form form;
    form.Add(CodSourcePair("RegionFile", "Choose Genomic Regions", "From external files"));
    // This key is used as the command-line key, the settings key and the field lookup, so all
    // three must change together.
    form.Add(OutputBox("OututFile", "Save To"));
    form.Add(GenomeChoice("Choose Genome"));
    form.Add(RadioGroup("Distance", "How to define distance",
                        {"TSS-up, TES-down", "TSS-up, TSS-down", "TES-up, TES-down",
                         "CDSS-up, CDSE-down", "CDSS-up, CDSS-down", "CDSE-up, CDSE-down"}));
    // Add returns the stored field, so the group can be set afterward. Both boxes share one group
    // box.
    form.Add(IntegerBox("maxUp", "Upstream<=", 100000000)).group = "Maximal distance allowed";
    form.Add(IntegerBox("maxDown", "Downstream<=", 100000000)).group = "Maximal distance allowed";
    // The distance definition is not kept; the region path is kept but
    // never shown again, since the dialog takes it anew at OK.
    form.settings = {{"OututFile", Setting::Lines, "OututFile"},
                     {"RegionFileParam", Setting::StoreOnly, {}},
                     {"maxUp", Setting::Int, "maxUp"},
                     {"maxDown", Setting::Int, "maxDown"}};
    return form;
  }

  // Checks run in order: source, then genome, then annotation. The first failure returns its
  // message before any later member is assigned.
  std::optional<std::string> Validate(Form& form, const CommandContext&) override {
    // An empty external path and an empty output go to the tool as they are.
    const auto region = SourcePath(form["RegionFile"]);
    if (!region) return "No regions selected!";
    regionPath_ = *region;
    const CGenomeDatabaseItem* genome = GenomeOf(form["Genome"].item);
    if (genome == nullptr) return "No genomes selected!";
    species_ = genome->species;
    // On success this fills annotationPath_ and annotationType_. A returned message stops
    // validation.
    if (auto message = TakeDefaultAnnotation(*genome, "No default annotation available!",
                                             annotationPath_, annotationType_)) {
      return message;
    }
    outputPath_ = form["OututFile"].text;
    // The radio index is passed unchanged as -r, so reordering the options changes the tool's
    // argument.
    definition_ = form["Distance"].number;
    up_ = form["maxUp"].number;
    down_ = form["maxDown"].number;
    // The derived value is set only after every check has passed.
    form.SetDerived("RegionFileParam", regionPath_);
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    // The format quotes only the tool path; the three paths go through QuotePath, and the species
    // is inserted as it is.
    const std::string line =
        Sprintf("\"%s%s\" -d %s -dt %d -s %s -i %s -o %s -r %d -up %d -down %d",
                context.installation.toolFolder.c_str(), kTool, QuotePath(annotationPath_).c_str(),
                annotationType_, species_.c_str(), QuotePath(regionPath_).c_str(),
                QuotePath(outputPath_).c_str(), definition_, up_, down_);
    RunAndOpenTable(context, line, {}, types::COD, TableKind::COD, outputPath_);
  }

 private:
  std::string regionPath_, species_, annotationPath_, outputPath_;
  // These are set by Validate and read by Execute, so Execute relies on a successful Validate
  // having run before it.
  int annotationType_ = 0, definition_ = 0, up_ = 0, down_ = 0;
};

}  // namespace

std::unique_ptr<Command> MakeClosestGeneCommand() { return std::make_unique<ClosestGeneCommand>(); }

}  // namespace korvan
