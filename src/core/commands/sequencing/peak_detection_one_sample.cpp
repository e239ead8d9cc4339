// One Sample Analysis > Peak Detection: windows whose read count reaches the
// cut-off, merged into peak regions, with window signals for the browser.

#include "commands/command_ids.h"
#include "commands/form_blocks.h"
#include "commands/sequencing/reads_shared.h"
#include "install/installation.h"
#include "paths/paths.h"
#include "project/project.h"
#include "text/text.h"

namespace korvan {

namespace {

constexpr const char* kTool = "reads_peaks";

class OneSamplePeakDetectionCommand : public Command {
 public:
  int id() const override { return cmd::OneSamplePeakDetection; }
  std::string menuText() const override { return "One Sample Peak Detection"; }
  std::string caption() const override { return "HTS Peak Detector (One Sample)"; }
  std::vector<std::string> tools() const override { return {kTool}; }
  std::string settingsSection() const override { return "HTSPeakDetectionOneSamp"; }

  Form DeclareForm() const override {
    Form form;
    form.Add(BarSourcePair("RegionFile", "1. Choose a BAR File that Contains Alignment Info."));
    AddExportFolderAndTitle(form, kChooseOutputFolder);
    form.Add(IntegerBox("nW", "Window Size W =", 100, "bp"));
    form.Add(IntegerBox("nC", "Cutoff C >=", 10, "reads"));
    form.Add(IntegerBox("nS", "Step Size S =", 25, "bp"));
    form.Add(IntegerBox("nG", "Max Gap =", 0, "bp"));
    form.Add(IntegerBox("nL", "Min Peak Length =", 0, "bp"));
    form.Add(CheckBox("UseShift", "Use Shifted Reads", false));
    AddRefineAndFilter(form, {"Boundary Refinement", "BR extension", "Single Strand Filtering",
                              "C_F >=", "C_R >="});
    // One field, RegionFile, backs three saved settings, RegionType, RegionDD and RegionFile, each
    // of a different kind.
    form.settings = {{"RegionType", Setting::Int, "RegionFile"},
                     {"RegionDD", Setting::ItemName, "RegionFile"},
                     {"RegionFile", Setting::Lines, "RegionFile"},
                     {"ExportFolder", Setting::Lines, "ExportFolder"},
                     {"ProjectTitle", Setting::Lines, "ProjectTitle"}};
    // Each numeric box and check box is saved as an int under its own key.
    for (const char* key : {"nW", "nC", "nS", "nG", "nL", "UseShift", "BRefine", "BRefineExtension",
                            "SSFilter", "CF", "CR"}) {
      form.settings.push_back({key, Setting::Int, key});
    }
    return form;
  }

  // Order matters: the folder and title must be taken before WritePeakSession, which builds its
  // paths from them, and any refusal returns before a session is written.
  std::optional<std::string> Validate(Form& form, const CommandContext& context) override {
    if (auto message = TakeBarPath(form["RegionFile"], "Please specify a BAR file!", inputPath_)) {
      return message;
    }
    if (auto message = TakeExportFolderAndTitle(form, run_)) return message;
    TakePeakParameters(form, run_);
    // The read cut-off C is kept here, outside PeakRun, and reaches the tool as -c.
    cutoff_ = form["nC"].number;
    // The session is written during Validate: with folder "out\" and title "p1" it lists the input
    // BAR, then "out\p1.bar", "out\p1_F.bar" and "out\p1_R.bar", titled p1_W, p1_FW and p1_RW.
    WritePeakSession(context, run_,
                     {{inputPath_, WindowTracks(run_.Prefix(), run_.title, ".bar")}});
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    const std::string line = Sprintf(
        "\"%s%s\" -i %s -d %s -o %s -w %d -s %d -c %d -g %d -l %d -br %d -ssf %d -cf %d "
        "-cr %d -z %d",
        context.installation.toolFolder.c_str(), kTool, QuotePath(inputPath_).c_str(),
        QuotePath(run_.folder).c_str(), QuotePath(run_.title).c_str(), run_.window, run_.step,
        cutoff_, run_.gap, run_.minLength, run_.refinement, run_.filter, run_.forwardCutoff,
        run_.reverseCutoff, run_.shift);
    // The tool runs in the current folder; a nonzero exit adds nothing, not even the session
    // already written.
    if (context.project.RunCommand(line, {}, true) != 0) return;
    // Adds the session, the three window signals and "p1.cod" from the export folder, then opens
    // the regions table.
    AddPeakResults(context, run_);
  }

 private:
  PeakRun run_;
  std::string inputPath_;
  int cutoff_ = 0;
};

}  // namespace

std::unique_ptr<Command> MakeOneSamplePeakDetectionCommand() {
  return std::make_unique<OneSamplePeakDetectionCommand>();
}

}  // namespace korvan
