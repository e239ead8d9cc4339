// Two Sample Analysis > Exploration: read counts in windows for a positive
// and a negative BAR file, written as a text table and an FDR table beside
// it, which the two-sample peak detection reads.

#include "commands/command_ids.h"
#include "commands/sequencing/reads_shared.h"
#include "install/installation.h"
#include "paths/paths.h"
#include "text/text.h"

namespace korvan {

namespace {

constexpr const char* kTool = "reads_window_stats_2s";

class TwoSampleExplorationCommand : public Command {
 public:
  int id() const override { return cmd::TwoSampleExploration; }
  std::string menuText() const override { return "Two Sample Exploration"; }
  std::string caption() const override { return "HTS Exploration (Two Sample Experiment)"; }
  std::vector<std::string> tools() const override { return {kTool}; }

  Form DeclareForm() const override {
    return ExplorationForm({{"PosRegionFile", "2. Choose the Positive Alignment BAR File"},
                            {"NegRegionFile", "3. Choose the Negative Alignment BAR File"}});
  }

  std::optional<std::string> Validate(Form& form, const CommandContext&) override {
    if (auto message = TakeExplorationGenome(form, values_)) return message;
    // Both selections are checked before either path.
    for (const char* key : {"PosRegionFile", "NegRegionFile"}) {
      if (!SourcePath(form[key])) return "Please specify a collection of genomic regions!";
    }
    if (auto message =
            TakeBarPath(form["PosRegionFile"], "Please specify a positive BAR file!", positivePath_)) {
      return message;
    }
    if (auto message =
            TakeBarPath(form["NegRegionFile"], "Please specify a negative BAR file!", negativePath_)) {
      return message;
    }
    return TakeExplorationOutput(form, values_);
  }

  void Execute(const CommandContext& context) override {
    const std::string line = Sprintf(
        "\"%s%s\" -i %s -n %s -g %s -l %s -w %d -o %s -z %d",
        context.installation.toolFolder.c_str(), kTool, QuotePath(positivePath_).c_str(),
        QuotePath(negativePath_).c_str(), QuotePath(values_.chromosomeList).c_str(),
        QuotePath(values_.chromosomeLengths).c_str(), values_.window,
        QuotePath(values_.outputPath).c_str(), values_.shift);
    // The FDR table is added too; only the window table opens.
    RunAndOpenFirstText(context, line, {values_.outputPath, values_.outputPath + ".fdr"});
  }

 private:
  ExplorationValues values_;
  std::string positivePath_, negativePath_;
};

}  // namespace

std::unique_ptr<Command> MakeTwoSampleExplorationCommand() {
  return std::make_unique<TwoSampleExplorationCommand>();
}

}  // namespace korvan
