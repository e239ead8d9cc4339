// MistalScan: modules of chosen known motifs in a set of sequences, after
// their repeats are hard-masked. The matrices reach the tool through one
// motif file beside the output.

#include <algorithm>

#include "commands/command_ids.h"
#include "commands/form_blocks.h"
#include "commands/motif/hard_mask.h"
#include "commands/motif/module_motif_file.h"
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

constexpr const char* kTool = "MistalScan";

class MistalScanCommand : public Command {
 public:
  int id() const override { return cmd::MistalScan; }
  std::string menuText() const override { return "MistalScan"; }
  std::string caption() const override { return "MistalScan"; }
  std::vector<std::string> tools() const override { return {kTool, kHardMaskTool}; }

  Form DeclareForm() const override {
    Form form;
    form.Add(ItemSourcePair("InputFile", "1. Input FASTA File", &CKorvanProject::FastaSequences,
                            kFastaFilter));
    form.Add(OutputBox("OutputFile", "2. Output"));
    form.Add(RealBox("Rate", "Exp. Module Occurance Rate =", 0.0005));
    form.Add(IntegerBox("ModuleLength", "Module Length =", 200)).minimum = 1;
    form.Add(CheckBox("ForwardOnly", "Search Forward Strand Only", false));
    Field motifs;
    motifs.kind = FieldKind::ItemList;
    motifs.key = "Motifs";
    motifs.group = "4. Choose Motifs in the Module";
    motifs.query = &CKorvanProject::MotifMatrices;
    form.Add(std::move(motifs));
    return form;
  }

  std::optional<std::string> Validate(Form& form, const CommandContext&) override {
    const Field& motifs = form["Motifs"];
    // An empty candidate list means the project holds no matrices at all. This is checked before
    // any other input so that the message points to loading data.
    if (motifs.candidates.empty()) {
      return "No motif matrix available! Please load some matrix using \"File > Load Data\" "
             "before using this function.";
    }
    if (auto message = TakeSource(form["InputFile"], "Please specify an input file!", inputPath_)) {
      return message;
    }
    outputPath_ = form["OutputFile"].text;
    if (outputPath_.empty()) return kNoOutput;
    // In the list's order, whatever order they were chosen in.
    std::vector<std::string> matrices;
    // Each candidate is searched for in the selection with std::find. A candidate is added once
    // however often it appears in the selection, so repeats there add no extra path.
    for (const CItem* candidate : motifs.candidates) {
      if (std::find(motifs.selection.begin(), motifs.selection.end(), candidate) !=
          motifs.selection.end()) {
        matrices.push_back(candidate->filePath);
      }
    }
    if (matrices.empty()) return "Please select at least one motif!";
    // The motif file is written here, during Validate, so it exists before Execute runs. A read or
    // write failure is returned as the validation message.
    if (auto message = WriteModuleMotifFile(MotifFilePath(), matrices)) return message;
    // The -K value is the number of matrices in that file: three chosen matrices give "-K 3".
    motifCount_ = static_cast<int>(matrices.size());
    rate_ = form["Rate"].real;
    length_ = form["ModuleLength"].number;
    // The checkbox number is 0 or 1, so an unticked box gives -r 1, meaning both strands.
    bothStrands_ = 1 - form["ForwardOnly"].number;
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    const std::string sequences = HardMaskedInput(context, inputPath_, outputPath_);
    const std::string line =
        Sprintf("\"%s%s\" -i %s -o %s -r %d -K %d -L %d -M %s -x %f",
                context.installation.toolFolder.c_str(), kTool, QuotePath(sequences).c_str(),
                QuotePath(outputPath_).c_str(), bothStrands_, motifCount_, length_,
                QuotePath(MotifFilePath()).c_str(), rate_);
    if (context.project.RunCommand(line, {}, true) != 0) return;
    // The project item is the tool's module file, while the desktop opens outputPath_ itself. For
    // "out.txt", "out.txt_module.txt" joins the project.
    const std::string modules = outputPath_ + "_module.txt";
    context.project.AddOutputItem(types::TXT, 1, FileNameOf(modules), modules);
    OpenFileWithDesktop(context.platform, outputPath_);
  }

 private:
  // For "out.txt" this gives "out.txt_motifs.txt". Validate writes to it and Execute passes it
  // with -M, so both go through this one function.
  std::string MotifFilePath() const { return outputPath_ + "_motifs.txt"; }

  std::string inputPath_, outputPath_;
  int motifCount_ = 0, length_ = 0, bothStrands_ = 1;
  double rate_ = 0;
};

}  // namespace

std::unique_ptr<Command> MakeMistalScanCommand() { return std::make_unique<MistalScanCommand>(); }

}  // namespace korvan
