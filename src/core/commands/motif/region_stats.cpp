// Region Stats: statistics of binding regions from the reads in them, with
// optional secondary regions, control reads and binding sites.

#include "commands/command_ids.h"
#include "commands/command_steps.h"
#include "commands/form_blocks.h"
#include "commands/command_flow.h"
#include "commands/motif/motif_blocks.h"
#include "commands/motif/motif_commands.h"
#include "commands/sequencing/reads_shared.h"
#include "install/installation.h"
#include "paths/paths.h"
#include "project/project.h"
#include "runner/current_folder.h"
#include "text/text.h"

namespace korvan {

namespace {

constexpr const char* kTool = "bindingStats";

// The inputs that reach the tool behind their options when given, in the
// order the tool takes them.
constexpr std::pair<const char*, const char*> kOptionalInputs[] = {
    {"SecReg", "-c"}, {"PriBar", "-s1"}, {"SecBar", "-s2"}, {"PriBind", "-m"}, {"SecBind", "-m"}};

// A path the template always writes in double quotes.
std::string InQuotes(const std::string& path) {
  // Appended piece by piece: GCC 12 warns falsely on a chain of + here.
  std::string quoted(1, '"');
  quoted += EscapeInQuotes(path);
  quoted += '"';
  return quoted;
}

class RegionStatsCommand : public Command {
 public:
  int id() const override { return cmd::RegionStats; }
  std::string menuText() const override { return "Region Stats"; }
  std::string caption() const override { return "Motif Enrichment Curve"; }
  std::vector<std::string> tools() const override { return {kTool}; }
  std::string settingsSection() const override { return "BindingStats"; }

  Form DeclareForm() const override {
    Form form;
    form.Add(CodSourcePair("PriReg", "1. Choose Primary Binding Region", "Or, from external files",
                           CodOpenPicker()));
    form.Add(CodSourcePair("SecReg", "1. Choose Secondary Binding Region", "Or, from external files",
                           CodOpenPicker()));
    form.Add(BarSourcePair("PriBar", "1. Choose Seq Reads"));
    form.Add(BarSourcePair("SecBar", "1. Choose Control Seq Reads"));
    form.Add(CodSourcePair("PriBind", "3. Choose Primary Binding Sites", "Or, from external files",
                           CodOpenPicker()));
    form.Add(CodSourcePair("SecBind", "3. Choose Primary Binding Sites", "Or, from external files",
                           CodOpenPicker()));
    AddExportFolderAndTitle(form);
    form["ProjectTitle"].text = "Stats";
    form.Add(IntegerBox("N", "Top N sites ", -1)).minimum = -1;
    form.Add(IntegerBox("E", "Extension", 100)).minimum = 0;
    form.Add(RadioGroup("proc", {}, {"Region Stats", "Binding Stats"}));
    form.settings = {{"N", Setting::Int, "N"},         {"E", Setting::Int, "E"},
                     {"PriReg", Setting::Lines, "PriReg"},   {"SecReg", Setting::Lines, "SecReg"},
                     {"PriBar", Setting::Lines, "PriBar"},   {"SecBar", Setting::Lines, "SecBar"},
                     {"PriBind", Setting::Lines, "PriBind"}, {"SecBind", Setting::Lines, "SecBind"},
                     {"Folder", Setting::Lines, "ExportFolder"},   {"proc", Setting::OptionText, "proc"}};
    return form;
  }

  void DeriveDefaults(Form& form, const CommandContext&) const override {
    form["ExportFolder"].text = CurrentFolder();
    // The optional inputs start empty rather than repeating the current
    // item: each is given only when chosen.
    for (const char* key : {"SecReg", "SecBar", "PriBind", "SecBind"}) form[key].item = nullptr;
  }

  std::optional<std::string> Validate(Form& form, const CommandContext& context) override {
    constexpr const char* kNoPrimary = "Please specify positive regions!";
    const auto primary = SourcePath(form["PriReg"]);
    if (!primary) return kNoPrimary;
    if (!SourcePath(form["PriBar"])) return kNoPrimary;
    if (primary->empty()) return kNoPrimary;
    primaryPath_ = *primary;
    Field& folder = form["ExportFolder"];
    if (folder.text.empty()) return kNoOutput;
    // The tool reads the genome from the project's default database.
    const CGenomeDatabaseItem* genome = context.project.defaultGenome();
    if (genome == nullptr) {
      return context.project.GenomeDatabases().empty() ? kNoGenomes : kNoDefaultGenome;
    }
    genomeFolder_ = genome->databaseFolder;
    folder.text = WithTrailingBackslash(folder.text);
    folder_ = folder.text;
    title_ = form["ProjectTitle"].text;
    topN_ = form["N"].number;
    extension_ = form["E"].number;
    optional_.clear();
    for (const auto& [key, option] : kOptionalInputs) {
      const auto path = SourcePath(form[key]);
      if (path && !path->empty()) optional_.emplace_back(option, *path);
    }
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    // The title names the output files; quoted like a path, a title with a
    // blank stays one argument.
    std::string line = Sprintf("\"%s%s\" -b %s -d %s -o %s -e %i -g %s",
                               context.installation.toolFolder.c_str(), kTool,
                               QuotePath(primaryPath_).c_str(), InQuotes(folder_).c_str(),
                               QuoteArgument(title_).c_str(), extension_,
                               InQuotes(genomeFolder_).c_str());
    for (const auto& [option, path] : optional_) line += " " + option + " " + InQuotes(path);
    if (topN_ != -1) line += Sprintf(" -t %i", topN_);
    const std::string regions = folder_ + title_ + ".cod";
    RunAndOpenTable(context, line, {}, types::COD, TableKind::COD, regions);
  }

 private:
  std::string primaryPath_, folder_, title_, genomeFolder_;
  std::vector<std::pair<std::string, std::string>> optional_;
  int topN_ = -1, extension_ = 0;
};

}  // namespace

std::unique_ptr<Command> MakeRegionStatsCommand() { return std::make_unique<RegionStatsCommand>(); }

}  // namespace korvan
