// Tiling Array > Peak Detection (Tarnel): the tool compares the samples of a
// BAR dataset as its argument file says and writes a region table and two
// signal files per library. The workbench writes the browser session of
// those signals and a workspace file listing them before the run, and adds
// all three after it.

#include <cctype>

#include "browser/genome_session.h"
#include "commands/command_ids.h"
#include "commands/form_blocks.h"
#include "commands/tiling/tiling_shared.h"
#include "install/installation.h"
#include "paths/paths.h"
#include "platform.h"
#include "project/project.h"
#include "text/text.h"

namespace korvan {

namespace {

// A three-page sheet for a peak-detection tool. FieldChanged keeps dependent fields in step: the
// group texts follow the dataset, the pattern follows the comparison type and the selection offset
// follows the method. FieldEnabled greys out the fields that the chosen method and FDR method do
// not use, and LeavePage checks the first page and cleans the group texts of the last into derived
// values. Validate captures the dataset, output base, statistic name and argument text. Execute
// writes three files, runs the tool and, only on a zero exit, adds the session and region table,
// opens the table and merges the signal list.
constexpr const char* kTool = "array_peaks";
// The region table is the output base plus this suffix, for example /data/run_all.cod.
constexpr const char* kRegionsSuffix = "_all.cod";

// The signal files of a run as a workspace file, by the statistic's name.
std::string SignalListSuffix(const std::string& statistic) { return "_" + statistic + ".kvs"; }

// Page indexes in the order of form.pages; LeavePage checks Basics and Advanced.
enum Page { Basics, PrePost, Advanced };
// ComparisonType radio indexes; the argument file writes them plus one.
enum Comparison { OneSample, TwoSample, MultipleSample };
// Method radio indexes; the argument file reverses them, because its key numbers HMM as 0.
enum Method { MA, HMM };
// FdrMethod radio indexes, written to the argument file unchanged.
enum Fdr { LeftTail, Permutation, Ums, NoFdr };

// The group texts as the sheet keeps them after a page check.
constexpr const char* kCleanedVariance = "CleanedVarianceGroups";
// Derived values rather than fields: they hold the group texts after cleaning, and ArgumentText
// writes these instead of the raw boxes.
constexpr const char* kCleanedExchangeable = "CleanedExchangeableGroups";

// Returns a copy of the field with its label replaced, so the field can be built inside a braced
// list.
Field Labelled(Field field, std::string label) {
  field.label = std::move(label);
  return field;
}

// A multi-line text box with an empty default, which FieldChanged fills once a dataset is chosen.
Field GroupsBox(std::string key, std::string label) {
  Field field = Labelled(TextBox(std::move(key), {}), std::move(label));
  field.multiLine = true;
  return field;
}

// The lines that are not blank, each without its leading white space and
// ended by a line feed; a line may end in CR LF.
std::string CleanedGroups(const std::string& text, int& lines) {
  // Example: " 1 2\r\n\n  \n3" gives "1 2\n3\n" with lines = 2; blank and white-space-only lines
  // are dropped.
  std::string cleaned;
  lines = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::size_t first = start;
    while (first < end && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    std::size_t last = end;
    // Only a single CR just before the LF is removed; other trailing blanks stay in the line.
    if (last > first && text[last - 1] == '\r') --last;
    if (first < last) {
      cleaned.append(text, first, last - first).push_back('\n');
      ++lines;
    }
    // When the last line has no LF, end is the text size, so start passes it and the loop ends.
    start = end + 1;
  }
  return cleaned;
}

const CBARTilingArrayExpItem* DatasetOf(const Form& form) {
  return static_cast<const CBARTilingArrayExpItem*>(form["Dataset"].item);
}

class TarnelPeakDetectionCommand : public Command {
 public:
  int id() const override { return cmd::TilingPeakDetection; }
  std::string menuText() const override { return "Peak Detection (Tarnel)"; }
  std::string caption() const override { return "Tarnel Peak Detection"; }
  std::vector<std::string> tools() const override { return {kTool}; }

  Form DeclareForm() const override {
    Form form;
    // The page titles follow the Page enum, so page 1 is PrePost and page 2 is Advanced.
    form.pages = {"Basics", "Pre/Post Processing (Optional)", "Advanced Settings (Optional)"};
    form.Add(DatasetChoice("1. Choose Tiling Data", &CKorvanProject::BarDatasets));
    form.Add(RadioGroup("ComparisonType", "3. Perform",
                        {"One Sample Comparison", "Two Sample Comparison",
                         "Multiple Sample Comparison"},
                        TwoSample));
    // The default pattern "1>2" suits the default two-sample comparison; FieldChanged resets it
    // whenever the comparison type changes.
    form.Add(TextBox("Pattern", "4. Look for the Following Pattern", "1>2"));
    form.Add(OutputBox("OutputBase", "5. Save Results to")).alsoWrites = {
        SignalListSuffix("hmm"), SignalListSuffix("ma"), kRegionsSuffix, kArgumentFileSuffix};

    for (Field field :
         {Labelled(RadioGroup("Masking", {}, {"No", "Yes"}, 0),
                   "Mask outlier/masked data points in the raw data ="),
          RealBox("TruncationLower", "Truncation lower bound (TLB) =", -1000000.0),
          RealBox("TruncationUpper", "Truncation upper bound (TUB) = ", 1000000.0),
          RadioGroup("Transformation", {}, {"None", "Log2", "Logit", "Inverse logit"}, 0),
          IntegerBox("MaxGap", "The gap between the two peaks <=", 300, "bp"),
          IntegerBox("MaxFailingProbes",
                     "The # of probes that fail to pass the cutoff between the two peaks <=", 5),
          IntegerBox("MinPeakLength", "Peak length <", 100, "bp"),
          IntegerBox("MinPassingRun", "The peak does not contain at least ", 5,
                     "continuous probes passing the cutoff")}) {
      // All eight pre/post fields go on the middle page, and none of them is ever disabled by
      // FieldEnabled.
      form.Add(std::move(field)).page = PrePost;
    }

    for (Field field :
         {RadioGroup("Method", {}, {"MA", "HMM"}, MA),
          IntegerBox("HalfWindowProbes", "Half window size =", 5, "probe"),
          IntegerBox("HalfWindowBp", "Half window size =", 300, "bp"),
          CheckBox("Standardize", "Standardize MA Statistics", true),
          RealBox("MACutoff", "Peak cutoff:   MA >=", 3.0),
          IntegerBox("ExpectedProbes", "A peak is expected to contain =", 28, "probes on average."),
          RealBox("PosteriorCutoff", "Peak cutoff:  Post. Prob. >=", 0.5),
          RadioGroup("FdrMethod", {}, {"Left tail", "Permutation", "UMS", "No FDR"}, LeftTail),
          RealBox("Tp", "t(p) =", 0.01), RealBox("Tq", "t(q) =", 0.05),
          // The half window plus one, although choosing MA later makes it
          // the half window itself.
          IntegerBox("SelectionOffset", "Selection offset =", 6),
          IntegerBox("GridSize", "Grid size =", 1000),
          IntegerBox("Permutations", "# of permutations =", 10),
          IntegerBox("ExchangeableCount", "# of exchangeable groups =", 1),
          GroupsBox("ExchangeableGroups", "Exchangeable groups:"),
          IntegerBox("VarianceCount", "# of common variance groups =", 1),
          GroupsBox("VarianceGroups", "Common variance groups:")}) {
      form.Add(std::move(field)).page = Advanced;
    }
    // Empty at first, so Derived has a value to read even before any dataset is chosen or the
    // Advanced page is checked.
    form.SetDerived(kCleanedVariance, {});
    form.SetDerived(kCleanedExchangeable, {});
    return form;
  }

  std::optional<std::string> OpeningRefusal(const CKorvanProject& project) const override {
    return RefuseWithoutTilingDatasets(project);
  }

  void DeriveDefaults(Form& form, const CommandContext& context) const override {
    ReportEmptyDatasetChoice(form["Dataset"], context.platform);
    // Runs the dataset handler for a preselected dataset, so the group boxes are filled before the
    // user changes anything.
    if (form["Dataset"].item != nullptr) FieldChanged("Dataset", form);
  }

  void FieldChanged(const std::string& key, Form& form) const override {
    if (key == "Dataset") {
      const CBARTilingArrayExpItem* dataset = DatasetOf(form);
      if (dataset == nullptr) return;
      // Every group in one line: one variance group, one exchangeable group.
      std::string groups = "1";
      // For groupCount 3 this gives "1 2 3\n"; a count of 1 or less leaves "1\n".
      for (int g = 2; g <= dataset->groupCount; ++g) groups += Sprintf(" %d", g);
      groups += "\n";
      // Both counts become 1 to match the single line of groups, so the Advanced page check passes
      // until the user edits them.
      for (const char* count : {"ExchangeableCount", "VarianceCount"}) form[count].number = 1;
      for (const char* text : {"ExchangeableGroups", "VarianceGroups"}) form[text].text = groups;
      form.SetDerived(kCleanedVariance, groups);
      form.SetDerived(kCleanedExchangeable, groups);
    } else if (key == "ComparisonType") {
      // One sample gives "1>0.0"; both two-sample and multiple-sample give "1>2".
      form["Pattern"].text = form["ComparisonType"].number == OneSample ? "1>0.0" : "1>2";
    } else if (key == "Method") {
      // Choosing MA copies the half window, for example 5, into the offset, while HMM sets it to
      // 1.
      form["SelectionOffset"].number =
          form["Method"].number == MA ? form["HalfWindowProbes"].number : 1;
    }
  }

  bool FieldEnabled(const Form& form, const Field& field) const override {
    // Enabling depends only on these two radio values; any key not named below stays enabled.
    const int method = form["Method"].number;
    const int fdr = form["FdrMethod"].number;
    const std::string& key = field.key;
    if (key == "HalfWindowProbes" || key == "HalfWindowBp" || key == "Standardize" ||
        key == "MACutoff") {
      return method == MA;
    }
    if (key == "ExpectedProbes" || key == "PosteriorCutoff") return method == HMM;
    if (key == "Tp" || key == "Tq" || key == "SelectionOffset" || key == "GridSize") {
      // Example: with MA and Left tail, t(p), t(q), offset and grid size are disabled; switching
      // FDR to UMS enables them.
      return fdr == Ums || method == HMM;
    }
    if (key == "Permutations" || key == "ExchangeableCount" || key == "ExchangeableGroups") {
      // The variance group fields are not listed, so they stay enabled and are always checked and
      // written.
      return fdr == Permutation;
    }
    return true;
  }

  std::optional<std::string> LeavePage(int page, Form& form, const CommandContext&) override {
    if (page == Basics) {
      if (form["Dataset"].item == nullptr) return kNoDataSelected;
      if (form["OutputBase"].text.empty()) return "Please specify a file to save the results!";
    } else if (page == Advanced) {
      int lines = 0;
      // The cleaned text is stored before the count is compared, so a refused page still keeps the
      // latest cleaning; both counts are checked whatever FDR method is chosen.
      form.SetDerived(kCleanedVariance, CleanedGroups(form["VarianceGroups"].text, lines));
      // Example: a count of 2 with only one non-blank line is refused, and the exchangeable groups
      // are then not checked.
      if (lines != form["VarianceCount"].number) {
        return "Please reset variance group or the number of variance group so that they are "
               "consistent!\n";
      }
      form.SetDerived(kCleanedExchangeable, CleanedGroups(form["ExchangeableGroups"].text, lines));
      if (lines != form["ExchangeableCount"].number) {
        return "Please reset permutation group or the number of permutation group so that they "
               "are consistent!\n";
      }
    }
    return std::nullopt;
  }

  std::optional<std::string> Validate(Form& form, const CommandContext&) override {
    dataset_ = DatasetOf(form);
    // Unlike the page check, this refusal also covers a run reached with no dataset chosen.
    if (dataset_ == nullptr) return kNoDataSelected;
    output_ = OutputBaseOf(form["OutputBase"].text);
    // The statistic name goes into the signal file names, the track titles and the signal list's
    // suffix.
    statistic_ = form["Method"].number == HMM ? "hmm" : "ma";
    arguments_ = ArgumentText(form);
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    // The session goes into the installation's sessions folder, not next to the results: title
    // "run" gives that folder plus "run.ini".
    const std::string session = context.installation.sessionsFolder + output_.title + ".ini";
    const std::string signalList = output_.path + SignalListSuffix(statistic_);
    // Written in order: arguments, session, signal list; the first failure shows its message and
    // skips the run, and files already written stay.
    if (!WriteRunFiles(
            context,
            {{output_.ArgumentFile(), arguments_, kCannotWriteArguments},
             {session, GenomeSessionText(SignalTracks(), context.project.defaultGenome()),
              kCannotWriteArguments},
             {signalList, SignalListText(), "Cannot write signal files to KVS file!"}})) {
      return;
    }
    // The argument file is quoted like any path, so a blank in it cannot
    // split it into two arguments.
    const std::string line = Sprintf("\"%s%s\" %s", context.installation.toolFolder.c_str(), kTool,
                                     QuotePath(output_.ArgumentFile()).c_str());
    // A nonzero exit adds nothing and opens nothing, but the three written files stay.
    if (context.project.RunCommand(line, {}, true) != 0) return;

    CKorvanProject& project = context.project;
    project.AddOutputItem(types::BROWSERINI, 1, 1, FileNameOf(session), session);
    const std::string regions = output_.path + kRegionsSuffix;
    project.AddOutputItem(types::COD, 1, FileNameOf(regions), regions);
    // The region table is opened straight away after it is added to the project.
    context.platform.openTable(regions, TableKind::COD, project);
    // Merging last adds the signal BAR files to the project, named after their files.
    project.MergeWorkspace(signalList);
  }

 private:
  // The two signal files the tool writes for library k: fold change first.
  std::string FoldChangeFile(int k) const { return Sprintf("%s_%d.fc.bar", output_.path.c_str(), k); }
  // Example: base /data/run, library 2 and "ma" give /data/run_2.ma.bar.
  std::string StatisticFile(int k) const {
    return Sprintf("%s_%d.%s.bar", output_.path.c_str(), k, statistic_.c_str());
  }

  std::vector<SessionTrack> SignalTracks() const {
    std::vector<SessionTrack> tracks;
    const char* title = output_.title.c_str();
    // Two tracks per library, fold change first, so three libraries give six tracks.
    for (int k = 1; k <= dataset_->libraryCount; ++k) {
      tracks.push_back(SignalTrack(Sprintf("%s_%d.fc", title, k), FoldChangeFile(k)));
      tracks.push_back(
          SignalTrack(Sprintf("%s_%d.%s", title, k, statistic_.c_str()), StatisticFile(k)));
    }
    return tracks;
  }

  // A workspace file without item names, so each signal is named after its
  // file.
  std::string SignalListText() const {
    std::string text;
    for (int k = 1; k <= dataset_->libraryCount; ++k) {
      // Library k takes items 2k-1 and 2k, so library 2 gives item3 for fold change and item4 for
      // the statistic.
      text += Sprintf("[item%d]\ntype=bar\nfile_path=%s\n", 2 * k - 1, FoldChangeFile(k).c_str());
      text += Sprintf("[item%d]\ntype=bar\nfile_path=%s\n", 2 * k, StatisticFile(k).c_str());
    }
    return text;
  }

  std::string ArgumentText(const Form& form) const {
    const CBARTilingArrayExpItem& dataset = *dataset_;
    const auto number = [&](const char* key) { return form[key].number; };
    const auto real = [&](const char* key) { return form[key].real; };
    // The radio index is shifted to the tool's numbering: the default TwoSample, index 1, is
    // written as 2.
    std::string text = Sprintf(
        "[Comparison Type] (1: One Sample; 2: Two Sample; 3: Multiple Sample) = %d\n",
        number("ComparisonType") + 1);
    text += "[Working Directory] = " + output_.folder + "\n";
    text += "[Project Title] = " + output_.title + "\n";
    text += Sprintf("[No. of Libraries] = %d\n", dataset.libraryCount);
    text += Sprintf("[No. of Samples] = %d\n", dataset.sampleCount);
    text += Sprintf("[No. of Groups] = %d\n", dataset.groupCount);
    text += "[Data]\n";
    for (const auto& sample : dataset.barList().children) {
      // Each sample line is its group index, "->" and its name, for example "2->treated", followed
      // by one path per signal.
      text += Sprintf("%d->", sample->index) + sample->name + "\n";
      // The item's full path: the dataset's BARs need not sit in the folder
      // of the results, and the tool knows no other folder.
      for (const auto& signal : static_cast<const CItemVec&>(*sample).children) {
        text += signal->filePath + "\n";
      }
    }
    // The pattern text is written raw, on its own line after the section header.
    text += "[Patterns of Interest]\n" + form["Pattern"].text + "\n";
    text += Sprintf("[Masking Bad Data Points] (0:No, 1:Yes) = %d\n", number("Masking"));
    text += Sprintf("[Truncation Lower Bound] = %f\n", real("TruncationLower"));
    text += Sprintf("[Truncation Upper Bound] = %f\n", real("TruncationUpper"));
    text += Sprintf(
        "[Transformation] (0: Identity; 1: log2; 2: logit; 3: exp(x)/1+exp(x)) = %d\n",
        number("Transformation"));
    text += Sprintf("[Common Variance Groups] = %d\n", number("VarianceCount"));
    // The cleaned text already ends in a line feed when it is not empty, so this extra "\n" leaves
    // a blank line after it.
    text += form.Derived(kCleanedVariance) + "\n";
    text += Sprintf("[Method to Combine Neighboring Probes] (0:HMM, 1:MA) = %d\n",
                    1 - number("Method"));
    text += Sprintf(
        "[Method to Compute FDR] (0: Estimate from Left Tail; 1: Permutation Test; 2: UMS; 3: No "
        "FDR) = %d\n",
        number("FdrMethod"));
    text += Sprintf("[W] = %d\n", number("HalfWindowProbes"));
    text += Sprintf("[Window Boundary] = %d\n", number("HalfWindowBp"));
    // Any nonzero check-box value is written as 1.
    text += Sprintf("[Standardize MA Statistics] (0:No; 1:Yes) = %d\n",
                    number("Standardize") != 0 ? 1 : 0);
    text += Sprintf("[Region Boundary Cutoff, MA>] = %f\n", real("MACutoff"));
    text += Sprintf("[Expected Hybridization Length] = %d\n", number("ExpectedProbes"));
    text += Sprintf("[Posterior Probability Cutoff, P>] = %f\n", real("PosteriorCutoff"));
    // "%%" prints a single percent sign, so the key reads "p%".
    text += Sprintf("[G0 Selection Criteria, p%%] = %f\n", real("Tp"));
    text += Sprintf("[G1 Selection Criteria, q%%] = %f\n", real("Tq"));
    text += Sprintf("[Selection Offset] = %d\n", number("SelectionOffset"));
    text += Sprintf("[Grid Size] = %d\n", number("GridSize"));
    text += Sprintf("[Number of Permutations] = %d\n", number("Permutations"));
    text += Sprintf("[Exchangeable Groups] = %d\n", number("ExchangeableCount"));
    // The exchangeable groups are written from their cleaned text even when the FDR method is not
    // Permutation and those fields are disabled.
    text += form.Derived(kCleanedExchangeable) + "\n";
    text += Sprintf("[Max Gap within a Region] = %d\n", number("MaxGap"));
    text += Sprintf("[Max Run of Insignificant Probes within a Region] = %d\n",
                    number("MaxFailingProbes"));
    text += Sprintf("[Min Region Length] = %d\n", number("MinPeakLength"));
    text += Sprintf("[Min No. of Significant Probes within a Region] = %d\n",
                    number("MinPassingRun"));
    return text;
  }

  const CBARTilingArrayExpItem* dataset_ = nullptr;
  OutputBase output_;
  std::string statistic_;  // the name part of the second signal of a library
  std::string arguments_;
};

}  // namespace

std::unique_ptr<Command> MakeTarnelPeakDetectionCommand() {
  return std::make_unique<TarnelPeakDetectionCommand>();
}

}  // namespace korvan
