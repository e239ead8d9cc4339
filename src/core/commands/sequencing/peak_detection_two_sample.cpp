// Two Sample Analysis > Peak Detection: windows where the positive sample's
// reads exceed the negative sample's at the chosen FDR, merged into peak
// regions, with the signals of both samples and their log2 fold change.

#include "commands/command_ids.h"
#include "commands/form_blocks.h"
#include "commands/sequencing/reads_shared.h"
#include "install/installation.h"
#include "paths/paths.h"
#include "project/project.h"
#include "text/text.h"

namespace korvan {

namespace {

constexpr const char* kTool = "reads_peaks_2s";

// Each message serves both when that side has no selection and when its path is empty.
constexpr const char* kNoPositive = "Please specify a positive BAR file!";
constexpr const char* kNoNegative = "Please specify a negative BAR file!";

class TwoSamplePeakDetectionCommand : public Command {
 public:
  int id() const override { return cmd::TwoSamplePeakDetection; }
  std::string menuText() const override { return "Two Sample Peak Detection"; }
  std::string caption() const override { return "HTS Peak Detector (Two Sample)"; }
  std::vector<std::string> tools() const override { return {kTool}; }
  std::string settingsSection() const override { return "HTSPeakDetectionTwoSamp"; }

  Form DeclareForm() const override {
    Form form;
    form.Add(BarSourcePair("PosRegionFile", "1. Choose the Positive Alignment BAR File"));
    form.Add(BarSourcePair("NegRegionFile", "2. Choose the Negative Alignment BAR File"));
    AddExportFolderAndTitle(form, kChooseOutputFolder);
    Field fdr;
    fdr.kind = FieldKind::InputPath;
    fdr.key = "FDRFile";
    fdr.label = "FDR file =";
    // Validate checks only that this path is not empty.
    fdr.picker = FilePicker("FDR files (*.fdr)|*.fdr|TXT files (*.txt)|*.txt|All Files (*.*)|*.*||",
                            {}, true);
    form.Add(std::move(fdr));
    form.Add(RealBox("dC", "FDR Cutoff <=", 0.1));
    form.Add(RealBox("dP", "p0 =", 0.5));
    form.Add(IntegerBox("nW", "Window Size W =", 100, "bp"));
    form.Add(IntegerBox("nWC", "Negative Window multiplier = ", 1));
    form.Add(IntegerBox("nM", "Min Read Num M >=", 10));
    form.Add(IntegerBox("nS", "Step Size S =", 25, "bp"));
    form.Add(IntegerBox("nG", "Max Gap =", 0, "bp"));
    form.Add(IntegerBox("nL", "Min Peak Length =", 0, "bp"));
    form.Add(CheckBox("UseShift", "Use Shifted Reads", false));
    // Checked gives the tool -t 0 and unchecked -t 1, as Validate maps it.
    form.Add(CheckBox("TwoSide", "Two-sided Test (-t 0)", false));
    AddRefineAndFilter(form, {"Boundary Refinement (-br 1)", "Extension of refined boundary (-br x)",
                              "Single Strand Filtering (-ssf 1)", "C_F >=  (-cf x)",
                              "C_R >= (-cr x)"});
    // Each side saves three settings from its source field, e.g. PosRegionType, PosRegionDD and
    // PosRegionFile from PosRegionFile.
    for (const char* side : {"Pos", "Neg"}) {
      const std::string source = std::string(side) + "RegionFile";
      form.settings.push_back({std::string(side) + "RegionType", Setting::Int, source});
      form.settings.push_back({std::string(side) + "RegionDD", Setting::ItemName, source});
      form.settings.push_back({source, Setting::Lines, source});
    }
    for (const char* key : {"ExportFolder", "ProjectTitle", "FDRFile"}) {
      form.settings.push_back({key, Setting::Lines, key});
    }
    // The FDR cut-off and p0 are the two settings saved as doubles.
    form.settings.push_back({"dC", Setting::Double, "dC"});
    form.settings.push_back({"dP", Setting::Double, "dP"});
    for (const char* key : {"nW", "nWC", "nM", "nS", "nG", "nL", "UseShift", "TwoSide", "BRefine",
                            "BRefineExtension", "SSFilter", "CF", "CR"}) {
      form.settings.push_back({key, Setting::Int, key});
    }
    return form;
  }

  // The positive side is checked before the negative at each stage, so with both missing the
  // message names the positive file.
  std::optional<std::string> Validate(Form& form, const CommandContext& context) override {
    // Both selections are checked before either path.
    if (!SourcePath(form["PosRegionFile"])) return kNoPositive;
    if (!SourcePath(form["NegRegionFile"])) return kNoNegative;
    if (auto message = TakeBarPath(form["PosRegionFile"], kNoPositive, positivePath_)) return message;
    if (auto message = TakeBarPath(form["NegRegionFile"], kNoNegative, negativePath_)) return message;
    // Folder and title are checked before the FDR path, so a missing folder is reported first.
    if (auto message = TakeExportFolderAndTitle(form, run_)) return message;
    fdrPath_ = form["FDRFile"].text;
    if (fdrPath_.empty()) return "Please specify a FDR file!";
    TakePeakParameters(form, run_);
    fdrCutoff_ = form["dC"].real;
    p0_ = form["dP"].real;
    multiplier_ = form["nWC"].number;
    minReads_ = form["nM"].number;
    // The tool's -t is 1 for the default one-sided test and 0 when Two-sided is checked.
    oneSided_ = form["TwoSide"].number != 0 ? 0 : 1;
    const std::string prefix = run_.Prefix();
    // With folder "out\" and title "t", the session lists the positive input, then
    // "out\t.pos.bar", "out\t_F.pos.bar" and "out\t_R.pos.bar", the same for the negative side
    // with .neg.bar, and "out\t.log2fc.bar" with no input track before it; all seven outputs
    // become the run's signals.
    WritePeakSession(context, run_,
                     {{positivePath_, WindowTracks(prefix, run_.title + "_pos", ".pos.bar")},
                      {negativePath_, WindowTracks(prefix, run_.title + "_neg", ".neg.bar")},
                      {{}, {SignalTrack(run_.title + "_log2fc", prefix + ".log2fc.bar")}}});
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    // -c and -p are printed with %f to six decimals, so an FDR cut-off of 0.1 reaches the tool as
    // 0.100000.
    std::string line = Sprintf(
        "\"%s%s\" -i %s -n %s -d %s -o %s -t %d -w %d -s %d -f %s -c %f -m %d -p %f "
        "-g %d -l %d -br %d -ssf %d -cf %d -cr %d -z %d",
        context.installation.toolFolder.c_str(), kTool, QuotePath(positivePath_).c_str(),
        QuotePath(negativePath_).c_str(), QuotePath(run_.folder).c_str(),
        QuotePath(run_.title).c_str(), oneSided_, run_.window, run_.step, QuotePath(fdrPath_).c_str(),
        fdrCutoff_, minReads_, p0_, run_.gap, run_.minLength, run_.refinement, run_.filter,
        run_.forwardCutoff, run_.reverseCutoff, run_.shift);
    // The tool takes W as the multiplier when -e is missing.
    if (multiplier_ != run_.window) line += Sprintf(" -e %d", multiplier_);
    // Unlike the one-sample detection, this tool runs in the export folder; a nonzero exit adds
    // nothing.
    if (context.project.RunCommand(line, run_.folder, true) != 0) return;
    // Adds the session, the seven signals and "t.cod" from the export folder, then opens the
    // regions.
    AddPeakResults(context, run_);
  }

 private:
  PeakRun run_;
  std::string positivePath_, negativePath_, fdrPath_;
  double fdrCutoff_ = 0, p0_ = 0;
  // oneSided_ starts at 1, the one-sided value, until Validate sets it.
  int multiplier_ = 0, minReads_ = 0, oneSided_ = 1;
};

}  // namespace

std::unique_ptr<Command> MakeTwoSamplePeakDetectionCommand() {
  return std::make_unique<TwoSamplePeakDetectionCommand>();
}

}  // namespace korvan
