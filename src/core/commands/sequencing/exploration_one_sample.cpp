// One Sample Analysis > Exploration: read counts in windows along the genome
// for one BAR file of aligned reads, written as a text table.

#include "commands/command_ids.h"
#include "commands/sequencing/reads_shared.h"
#include "install/installation.h"
#include "paths/paths.h"
#include "text/text.h"

namespace korvan {

namespace {

constexpr const char* kTool = "reads_window_stats";

class OneSampleExplorationCommand : public Command {
 public:
  int id() const override { return cmd::OneSampleExploration; }
  std::string menuText() const override { return "One Sample Exploration"; }
  std::string caption() const override { return "HTS Exploration (One Sample Experiment)"; }
  std::vector<std::string> tools() const override { return {kTool}; }

  Form DeclareForm() const override {
    return ExplorationForm({{"RegionFile", "2. Choose a BAR File that Contains Alignment Info."}});
  }

  // Checks run genome, selection, BAR path, then output; the first failure returns its message,
  // and members not yet reached keep their earlier values.
  std::optional<std::string> Validate(Form& form, const CommandContext&) override {
    if (auto message = TakeExplorationGenome(form, values_)) return message;
    // A selection with no path gives this message, so TakeBarPath below refuses only an empty
    // path, with the BAR message.
    if (!SourcePath(form["RegionFile"])) return "Please specify a collection of genomic regions!";
    if (auto message = TakeBarPath(form["RegionFile"], "Please specify a BAR file!", inputPath_)) {
      return message;
    }
    return TakeExplorationOutput(form, values_);
  }

  void Execute(const CommandContext& context) override {
    // -i is the BAR input, -g and -l the genome's chromosome list and lengths, -w the window, -o
    // the table and -z the shift flag.
    const std::string line =
        Sprintf("\"%s%s\" -i %s -g %s -l %s -w %d -o %s -z %d",
                context.installation.toolFolder.c_str(), kTool, QuotePath(inputPath_).c_str(),
                QuotePath(values_.chromosomeList).c_str(),
                QuotePath(values_.chromosomeLengths).c_str(), values_.window,
                QuotePath(values_.outputPath).c_str(), values_.shift);
    // Only the window table is added and opened, and only if the tool exits with 0.
    RunAndOpenFirstText(context, line, {values_.outputPath});
  }

 private:
  // Filled by Validate and read by Execute.
  ExplorationValues values_;
  std::string inputPath_;
};

}  // namespace

std::unique_ptr<Command> MakeOneSampleExplorationCommand() {
  return std::make_unique<OneSampleExplorationCommand>();
}

}  // namespace korvan
