// Normalization > Quantile (CEL+BPMAP): the tool reads an Affymetrix
// dataset's CEL and BPMAP files and writes one BAR file per array; the
// workbench describes that BAR dataset beforehand in a one-item workspace
// file and merges it when the tool succeeds.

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

// Runs one import-and-normalise tool from a single argument file. Validate keeps the chosen
// dataset and the split output base, and builds the argument text from the form as it stands at
// that moment. Execute writes that argument file and a workspace file describing the BAR dataset
// the tool will make, and stops if either write fails. It then runs the tool, and only on a zero
// exit adds the argument file as a text item and merges the workspace file. The Basics page can
// only be left with an output path and a dataset, and ArgumentText and DatasetText both read that
// dataset through dataset_.
constexpr const char* kTool = "array_import";
constexpr const char* kDatasetFileSuffix = ".kvs";

// Page indexes in the order of form.pages; LeavePage compares against Basics, and every optional
// field is placed on Advanced.
enum Page { Basics, Advanced };

// A line of the argument file that reads a check box.
std::string CheckLine(const char* label, int checked) {
  // Any nonzero box value counts as checked, so the line ends in exactly "1" or "0", for example
  // label + "1\n".
  return std::string(label) + (checked != 0 ? "1\n" : "0\n");
}

class ImportAffyCommand : public Command {
 public:
  int id() const override { return cmd::QuantileCelBpmap; }
  std::string menuText() const override { return "Quantile (CEL+BPMAP)"; }
  std::string caption() const override { return "ImportAffy & Normalization"; }
  std::vector<std::string> tools() const override { return {kTool}; }

  Form DeclareForm() const override {
    Form form;
    form.pages = {"Basics", "Advanced (Optional)"};
    form.Add(DatasetChoice("Choose Tiling Array Dataset", &CKorvanProject::AffyDatasets));
    // The base path also gives the dataset file (base + .kvs) and the argument file (base +
    // _arg.txt) that Execute writes.
    form.Add(OutputBox("OutputBase", "Save To")).alsoWrites = {kDatasetFileSuffix,
                                                               kArgumentFileSuffix};
    // Each field is copied out of the list, moved into the form and then put on the Advanced page;
    // the last value in each call is its default, so normalization starts checked.
    for (Field field : {CheckBox("RemoveMasked", "Remove masked cells", false),
                        CheckBox("RemoveOutliers", "Remove outlier cells", false),
                        CheckBox("Normalize", "Apply quantile normalization", true)}) {
      form.Add(std::move(field)).page = Advanced;
    }
    // Built in steps so the group can be set before the field is added; the default 1.0 goes into
    // the argument file unless edited.
    Field lowerBefore = RealBox("LowerBefore", "Truncation lower bound =", 1.0);
    lowerBefore.group = "Pre-normliazation operations:";
    form.Add(std::move(lowerBefore)).page = Advanced;
    Field log2Before = RadioGroup("Log2Before", "Step 2: Normalization", {"No", "Yes"}, 1);
    log2Before.label = "Apply log2 =";
    form.Add(std::move(log2Before)).page = Advanced;
    form.Add(RadioGroup("Intensity", "Step 3: Compute Probe Intensity", {"PM only", "PM-MM"}, 0))
        .page = Advanced;
    Field lowerAfter = RealBox("LowerAfter", "Truncation lower bound =", -1000000.0);
    lowerAfter.group = "Post-normliazation operations:";
    form.Add(std::move(lowerAfter)).page = Advanced;
    Field log2After = RadioGroup("Log2After", "Post-normliazation operations:", {"No", "Yes"}, 0);
    log2After.label = "Apply log2 =";
    form.Add(std::move(log2After)).page = Advanced;
    form.Add(RadioGroup("OutputMode", "Step 4: Output Format",
                        {"Multiple BAR", "Single BAR", "Single TXT"}, 0))
        .page = Advanced;
    return form;
  }

  std::optional<std::string> OpeningRefusal(const CKorvanProject& project) const override {
    return RefuseWithoutTilingDatasets(project);
  }

  void DeriveDefaults(Form& form, const CommandContext& context) const override {
    // Only reports an empty list; the sheet still opens, and LeavePage then refuses to go on
    // without a dataset.
    ReportEmptyDatasetChoice(form["Dataset"], context.platform);
  }

  std::optional<std::string> LeavePage(int page, Form& form, const CommandContext&) override {
    if (page != Basics) return std::nullopt;
    // Only the Basics page is checked, output path first, so an empty path is reported even when
    // no dataset is chosen either.
    if (form["OutputBase"].text.empty()) return "Please specify a output file!";
    if (form["Dataset"].item == nullptr) return kNoDataSelected;
    return std::nullopt;
  }

  std::optional<std::string> Validate(Form& form, const CommandContext&) override {
    // The chosen item is used as the CEL+BPMAP dataset kind; Validate refuses nothing itself and
    // relies on the Basics page check having required a dataset.
    dataset_ = static_cast<const CAffyTilingArrayExpItem*>(form["Dataset"].item);
    output_ = OutputBaseOf(form["OutputBase"].text);
    // The argument text is fixed here, so form edits made after Validate do not reach the file
    // that Execute writes.
    arguments_ = ArgumentText(form);
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    // Example: base /data/run gives /data/run.kvs here and the argument file /data/run_arg.txt.
    const std::string datasetFile = output_.path + kDatasetFileSuffix;
    // The argument file is written first, then the dataset file, and both share one failure
    // message; a failed write keeps any file written before it and skips the run.
    if (!WriteRunFiles(context, {{output_.ArgumentFile(), arguments_, kCannotWriteArguments},
                                 {datasetFile, DatasetText(), kCannotWriteArguments}})) {
      return;
    }
    // The argument file is quoted like any path, so a blank in it cannot
    // split it into two arguments.
    const std::string line =
        Sprintf("\"%s%s\" %s\n", context.installation.toolFolder.c_str(), kTool,
                QuotePath(output_.ArgumentFile()).c_str());
    // A nonzero exit stops here: no item is added and the dataset file is not merged, though both
    // run files stay on disk.
    if (context.project.RunCommand(line, {}, true) != 0) return;
    context.project.AddOutputItem(types::TXT, 1, FileNameOf(output_.ArgumentFile()),
                                  output_.ArgumentFile());
    // Merged only after a successful run, so the BAR dataset appears in the project only then; its
    // bar_folder is the same working directory the argument file names.
    context.project.MergeWorkspace(datasetFile);
  }

 private:
  std::string ArgumentText(const Form& form) const {
    const CAffyTilingArrayExpItem& dataset = *dataset_;
    // Each key is followed directly by "=" and its value; the list sections below give a count
    // line and then one name per line.
    std::string text = "[Project title] =" + output_.title + "\n";
    text += "[CEL directory] =" + dataset.celFolder + "\n";
    text += "[BPMAP directory] =" + dataset.bpmapFolder + "\n";
    text += "[Working directory] =" + output_.folder + "\n";
    text += Sprintf("[No. of Libraries] = %d\n", dataset.libraryCount);
    text += "[Libraries]\n";
    // One line per BPMAP library name, in the list's order; the count line above comes from the
    // dataset's libraryCount, not from this list's size.
    for (const auto& library : dataset.bpmapList().children) text += library->name + "\n";
    text += Sprintf("[No. of Samples] = %d\n", dataset.sampleCount);
    text += "[Arrays]\n";
    // Each sample writes a ">" line with its name, then one line per array under it, for example
    // ">ctrl", "a1", "a2".
    for (const auto& sample : dataset.celList().children) {
      text += ">" + sample->name + "\n";
      for (const auto& array : static_cast<const CItemVec&>(*sample).children) {
        text += array->name + "\n";
      }
    }
    text += CheckLine("[Remove masked cells in the CEL files] (1:yes; 0:no) = ",
                      form["RemoveMasked"].number);
    text += CheckLine("[Remove outlier cells in the CEL files] (1:yes; 0:no) = ",
                      form["RemoveOutliers"].number);
    text += CheckLine("[Apply normalization before computing intensity] (1:yes; 0:no) = ",
                      form["Normalize"].number);
    // %f writes six decimals, so the default bound 1.0 goes out as 1.000000.
    text += Sprintf("[Truncation lower bound before normalization] = %f\n", form["LowerBefore"].real);
    // Radio indexes are written as they are: index 0 is No and 1 is Yes, which matches the (1:yes;
    // 0:no) key.
    text += Sprintf("[Take log2 transformation before normalization] (1:yes; 0:no) = %d\n",
                    form["Log2Before"].number);
    text += Sprintf("[How to compute intensity] (0: PM only, 1: PM-MM) = %d\n",
                    form["Intensity"].number);
    text += Sprintf("[Truncation lower bound after intensity computation] = %f\n",
                    form["LowerAfter"].real);
    text += Sprintf("[Take log2 transformation after intensity computation] (1:yes; 0:no) = %d\n",
                    form["Log2After"].number);
    // OutputMode indexes 0, 1 and 2 are the three choices in their declared order, as the key
    // lists them.
    text += Sprintf("[Output mode] (0: multiple BAR, 1: single BAR, 2: single TXT) = %d\n",
                    form["OutputMode"].number);
    return text;
  }

  // The BAR dataset the tool makes: one BAR file per CEL file, named after
  // it, in the working directory.
  std::string DatasetText() const {
    const CAffyTilingArrayExpItem& dataset = *dataset_;
    // A workspace of one item, [item1], whose type marks it as a BAR tiling dataset named after
    // the output title.
    std::string text = "[item1]\ntype=bartilingexp\n";
    text += "item_name=" + output_.title + "\n";
    text += "bar_folder=" + output_.folder + "\n";
    text += Sprintf("lib_num=%d\n", dataset.libraryCount);
    text += Sprintf("sample_num=%d\n", dataset.sampleCount);
    text += Sprintf("group_num=%d\n", dataset.groupCount);
    // k counts samples from 1 and j counts arrays within each sample from 1, so a second sample
    // "ctrl" with arrays a1 and a2 gives sample_alias_2=ctrl, bar_file_2_1=a1.bar and
    // bar_file_2_2=a2.bar.
    int k = 0;
    for (const auto& sample : dataset.celList().children) {
      ++k;
      text += Sprintf("sample_alias_%d=%s\n", k, sample->name.c_str());
      // The group number is the sample item's own index.
      text += Sprintf("sample_group_%d=%d\n", k, sample->index);
      int j = 0;
      for (const auto& array : static_cast<const CItemVec&>(*sample).children) {
        text += Sprintf("bar_file_%d_%d=%s.bar\n", k, ++j, array->name.c_str());
      }
    }
    return text;
  }

  // Points at the project item chosen in the form; it is set in Validate and read by both text
  // builders.
  const CAffyTilingArrayExpItem* dataset_ = nullptr;
  OutputBase output_;
  std::string arguments_;
};

}  // namespace

// Each call makes a fresh command whose members start empty until Validate fills them.
std::unique_ptr<Command> MakeImportAffyCommand() { return std::make_unique<ImportAffyCommand>(); }

}  // namespace korvan
