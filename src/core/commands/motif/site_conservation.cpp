// Get Mean Conservation of Motif Sites and Flanking Positions: the mean
// conservation score at each position of a set of sites and their flanks,
// shown as a table and in the display server.

#include "browser/browser_window.h"
#include "browser/data_session.h"
#include "browser/session_url.h"
#include "commands/command_ids.h"
#include "commands/form_blocks.h"
#include "commands/genome_values.h"
#include "commands/motif/motif_blocks.h"
#include "commands/motif/motif_commands.h"
#include "desktop_open.h"
#include "install/installation.h"
#include "paths/paths.h"
#include "platform.h"
#include "project/project.h"
#include "text/text.h"

namespace korvan {

namespace {

// Appended to the installation's tool folder to form the program path.
constexpr const char* kTool = "sitescan_flank_cons";

class SiteConservationCommand : public Command {
 public:
  int id() const override { return cmd::MotifSiteConservation; }
  std::string menuText() const override {
    return "Get Mean Conservation of Motif Sites and Flanking Positions";
  }
  // The dialog caption is the same long text as the menu entry.
  std::string caption() const override { return menuText(); }
  std::vector<std::string> tools() const override { return {kTool}; }

  Form DeclareForm() const override {
    Form form;
    form.Add(GenomeChoice("1. Choose a Genome"));
    form.Add(CodSourcePair("RegionFile", "2. Choose Genomic Regions", "Or, from external files",
                           CodOpenPicker()));
    form.Add(OutputBox("OutputFile", "3. Save Results To",
                       SavePicker("TXT file (*.txt)|*.txt|All Files (*.*)|*.*||", "txt")));
    // A minimum of 0 allows flanks of zero width.
    form.Add(IntegerBox("W", "W =", 100, "bp")).group = "4. Flanking Window Size";
    form["W"].minimum = 0;
    return form;
  }

  // Checks in order: genome, its default conservation scores, regions, output, session file.
  // Members set before a failing check keep their new values.
  std::optional<std::string> Validate(Form& form, const CommandContext& context) override {
    const CGenomeDatabaseItem* genome = GenomeOf(form["Genome"].item);
    if (genome == nullptr) return kNoGenome;
    const CItem* scores = genome->DefaultSubItem(CGenomeDatabaseItem::Conservation);
    if (scores == nullptr) {
      return "Please specify a default conservation score by clicking <Advanced> button!";
    }
    species_ = genome->species;
    sequenceFolder_ = WithTrailingBackslash(SequenceFolder(*genome));
    conservationFolder_ = scores->filePath;
    const auto regions = SourcePath(form["RegionFile"]);
    // No selection gives the regions message. A selection with an empty path gives the
    // binding-sites message.
    if (!regions) return kNoRegions;
    if (regions->empty()) return "Please specify a collection of binding sites!";
    regionPath_ = *regions;
    outputPath_ = form["OutputFile"].text;
    if (outputPath_.empty()) return kNoOutput;
    window_ = form["W"].number;
    // Example: an output whose base name is "cons" gives the sessions folder followed by
    // "cons.ini".
    sessionPath_ = context.installation.sessionsFolder + BaseNameOf(outputPath_) + ".ini";
    // The session is written during validation, so if the write fails the tool never runs.
    if (!WriteDataSession(sessionPath_, outputPath_)) {
      return "Cannot write parameter settings to argument file!";
    }
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    const std::string tool = context.installation.toolFolder + kTool;
    // The species comes from the genome's description file; quoted like a
    // path, a name with a blank stays one argument, and an empty one stays
    // an argument instead of making the next option the species.
    const std::string line = Sprintf(
        "\"%s\" -i %s -o %s -w %d -s %s -gd %s -cd %s", tool.c_str(),
        QuotePath(regionPath_).c_str(), QuotePath(outputPath_).c_str(), window_,
        QuoteArgument(species_).c_str(), QuotePath(sequenceFolder_).c_str(),
        QuotePath(conservationFolder_).c_str());
    // A nonzero return ends the command before the output is added or opened.
    if (context.project.RunCommand(line, {}, true) != 0) return;
    // The output is added as a TXT item named after its file, then opened with the desktop's
    // program for it.
    context.project.AddOutputItem(types::TXT, 1, FileNameOf(outputPath_), outputPath_);
    OpenFileWithDesktop(context.platform, outputPath_);
    // The browser window loads a URL built from the server port and the session file written in
    // Validate for this output.
    OpenUrlInBrowserWindow(context.platform, context.installation,
                           MakeSessionUrl(context.installation.serverPort, sessionPath_, false));
  }

 private:
  std::string species_, sequenceFolder_, conservationFolder_, regionPath_, outputPath_,
      sessionPath_;
  int window_ = 0;
};

}  // namespace

std::unique_ptr<Command> MakeSiteConservationCommand() {
  return std::make_unique<SiteConservationCommand>();
}

}  // namespace korvan
