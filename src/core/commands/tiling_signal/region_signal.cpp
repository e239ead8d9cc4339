// Retrieve Signal for Specific Regions: the highest signal of each chosen
// BAR file inside each region, as one text table.

#include <algorithm>
#include <fstream>

#include "commands/command_ids.h"
#include "commands/command_steps.h"
#include "commands/form_blocks.h"
#include "commands/tiling_signal/tiling_signal_commands.h"
#include "install/installation.h"
#include "paths/paths.h"
#include "project/project.h"
#include "text/text.h"

namespace korvan {

namespace {

constexpr const char* kTool = "array_region_signal";

constexpr const char* kRegions = "Regions";
constexpr const char* kOutput = "OutputFile";
constexpr const char* kSignals = "Signals";

constexpr const char* kNoBarFiles =
    "No BAR files available! Please load some signal BAR files using \"File > Load Data\" "
    "before using this function.";
constexpr const char* kArgumentFileSuffix = ".array_region_signal.arg";

// The tool reads one block per signal; each line ends with a line feed and
// then a carriage return, as the tool expects.
std::string ArgumentFileText(const std::vector<CItem*>& signals) {
  std::string text;
  for (const CItem* signal : signals) {
    text += ">" + signal->name + "\n\r";
    text += "[Filters]=0\n\r";
    text += "[Data Path]=" + signal->filePath + "\n\r";
  }
  return text;
}

// The selection in the order the list shows it, whatever order it was given in.
std::vector<CItem*> InListOrder(const Field& list) {
  std::vector<CItem*> ordered;
  for (CItem* candidate : list.candidates) {
    if (std::find(list.selection.begin(), list.selection.end(), candidate) != list.selection.end()) {
      ordered.push_back(candidate);
    }
  }
  return ordered;
}

class RegionSignalCommand : public Command {
 public:
  int id() const override { return cmd::RetrieveSignal; }
  std::string menuText() const override { return "Retrieve Signal for Specific Regions"; }
  std::string caption() const override { return "Get Max. Signals for Specific Regions "; }
  std::vector<std::string> tools() const override { return {kTool}; }

  Form DeclareForm() const override {
    Form form;
    form.Add(CodSourcePair(kRegions, "1. Input Genomic Regions (COD)", "Or, from external files",
                           CodOpenPicker()));
    form.Add(OutputBox(kOutput, "2. Output", TxtSavePicker()));
    Field signals;
    signals.kind = FieldKind::ItemList;
    signals.key = kSignals;
    signals.group = "3. Choose Signal Files (BAR)";
    signals.query = &CKorvanProject::AllBarSignals;
    form.Add(std::move(signals));
    return form;
  }

  std::optional<std::string> Validate(Form& form, const CommandContext&) override {
    const Field& signals = form[kSignals];
    if (signals.candidates.empty()) return kNoBarFiles;
    const auto regions = SourcePath(form[kRegions]);
    if (!regions || regions->empty()) return "Please specify an input file!";
    regionsPath_ = *regions;
    outputPath_ = form[kOutput].text;
    if (outputPath_.empty()) return "Please specify an output file!";
    const std::vector<CItem*> chosen = InListOrder(signals);
    if (chosen.empty()) return "Please select at least one motif!";
    argumentPath_ = outputPath_ + kArgumentFileSuffix;
    std::ofstream out(argumentPath_, std::ios::binary | std::ios::trunc);
    if (!out || !(out << ArgumentFileText(chosen)).flush()) return "Cannot open the output motif file!";
    return std::nullopt;
  }

  // The argument file's path is quoted like the others: an output path with
  // a blank would otherwise reach the tool as two arguments.
  void Execute(const CommandContext& context) override {
    const std::string line = Sprintf(
        "\"%s%s\" -i %s -o %s -d %s", context.installation.toolFolder.c_str(), kTool,
        QuotePath(regionsPath_).c_str(), QuotePath(outputPath_).c_str(),
        QuotePath(argumentPath_).c_str());
    RunAndOpenTable(context, line, {}, types::TXT, TableKind::TXT, outputPath_);
  }

 private:
  std::string regionsPath_, outputPath_, argumentPath_;
};

}  // namespace

std::unique_ptr<Command> MakeRegionSignalCommand() {
  return std::make_unique<RegionSignalCommand>();
}

}  // namespace korvan
