// Get Sequence: the genome sequence of a set of regions, optionally with the
// conservation scores of each position.

#include "commands/command_ids.h"
#include "commands/form_blocks.h"
#include "commands/genome/summary_commands.h"
#include "commands/genome_values.h"
#include "desktop_open.h"
#include "install/installation.h"
#include "paths/paths.h"
#include "platform.h"
#include "project/project.h"
#include "text/text.h"

namespace korvan {

namespace {

// Both tools are listed by tools(); Execute runs only one of them, chosen by whether conservation
// scores were asked for.
constexpr const char* kTool = "seqdb_fetch";
constexpr const char* kConservationTool = "seqdb_fetch_cons";

// Both arrays are indexed by radio choices and follow the order of those radio labels, so
// reordering either array changes what the tool receives.
constexpr const char* kStrandTexts[] = {"assemblybase", "genebase"};
constexpr const char* kFormatTexts[] = {"cs", "txt", "bed"};

class GetSequenceCommand : public Command {
 public:
  int id() const override { return cmd::GetSequence; }
  std::string menuText() const override { return "Get Sequence"; }
  std::string caption() const override { return "Get Sequence"; }
  std::vector<std::string> tools() const override { return {kTool, kConservationTool}; }
  bool checksGenomesFirst() const override { return true; }

  Form DeclareForm() const override {
    Form form;
    form.Add(CodSourcePair("RegionFile", "Choose Genomic Regions", "From external files"));
    form.Add(OutputBox("OutputFile", "Save To"));
    form.Add(GenomeChoice("Choose Genome", "From the available genomes"));
    form.Add(RadioGroup("Strand", "Strand Option",
                        {"Always \"+\" from assembly", "Based on the coordinate file"}));
    const std::string option = "Conservation Option";
    form.Add(CheckBox("Conservation", "Get conservation scores", false)).group = option;
    // The Format choice is enabled only while the Conservation box is ticked.
    form.Add(RadioGroup("Format", option, {"*.cs", "*.txt", "*.bed"})).enabledByCheck =
        "Conservation";
    form.Add(CheckBox("ExtendedName", "Extended Name", false));
    return form;
  }

  std::optional<std::string> Validate(Form& form, const CommandContext&) override {
    const auto region = SourcePath(form["RegionFile"]);
    if (!region) return "No regions selected!";
    regionPath_ = *region;
    // Any Strand choice other than 1 maps to "assemblybase".
    strand_ = kStrandTexts[form["Strand"].number == 1 ? 1 : 0];
    const CGenomeDatabaseItem* genome = GenomeOf(form["Genome"].item);
    if (genome == nullptr) return "No genomes selected!";
    species_ = genome->species;
    sequenceFolder_ = SequenceFolder(*genome);
    outputPath_ = form["OutputFile"].text;
    withConservation_ = form["Conservation"].number != 0;
    extendedName_ = form["ExtendedName"].number != 0;
    if (withConservation_) {
      const int format = form["Format"].number;
      // A format index outside 0..2 falls back to "cs"; choice 2 gives "bed".
      format_ = kFormatTexts[format >= 0 && format <= 2 ? format : 0];
      // The conservation scores are looked up only when they were asked for, so a genome without
      // them fails validation only in that case.
      const CItem* conservation = FlaggedConservation(*genome);
      if (conservation == nullptr) return "You need to specify a valid path for conservation scores!";
      conservationFolder_ = conservation->filePath;
    }
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    const char* tools = context.installation.toolFolder.c_str();
    std::string line;
    if (withConservation_) {
      // The conservation tool takes the output folder (-o) and the file name (-a) separately, plus
      // a format (-f); it never receives -n or -e, so the project's fastaNewlines setting and
      // ExtendedName act only on the plain tool.
      line = Sprintf("\"%s%s\" -d %s -c %s -s %s -i %s -o %s -a %s -r %s -f %s", tools,
                     kConservationTool, QuotePath(sequenceFolder_).c_str(),
                     QuotePath(conservationFolder_).c_str(), QuotePath(species_).c_str(),
                     QuotePath(regionPath_).c_str(),
                     QuotePath(FolderOf(outputPath_)).c_str(),
                     QuotePath(FileNameOf(outputPath_)).c_str(), strand_, format_);
    } else {
      line = Sprintf("\"%s%s\" -d %s -s %s -i %s -o %s -r %s", tools, kTool,
                     QuotePath(sequenceFolder_).c_str(), QuotePath(species_).c_str(),
                     QuotePath(regionPath_).c_str(), QuotePath(outputPath_).c_str(), strand_);
      // -n is added when the project's fastaNewlines setting is off.
      if (!context.project.fastaNewlines) line += " -n";
      if (extendedName_) line += " -e";
    }
    // On a nonzero exit code, neither the output item is added nor the file opened.
    if (context.project.RunCommand(line, FolderOf(outputPath_), true) != 0) return;
    // The result is added as a FASTA item whichever tool ran.
    context.project.AddOutputItem(types::FASTA, 1, FileNameOf(outputPath_), outputPath_);
    OpenFileWithDesktop(context.platform, outputPath_);
  }

 private:
  std::string regionPath_, species_, sequenceFolder_, conservationFolder_, outputPath_;
  // Both members point at static string literals, so the pointers stay valid for the command's
  // whole lifetime.
  const char* strand_ = kStrandTexts[0];
  const char* format_ = kFormatTexts[0];
  bool withConservation_ = false, extendedName_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeGetSequenceCommand() { return std::make_unique<GetSequenceCommand>(); }

}  // namespace korvan
