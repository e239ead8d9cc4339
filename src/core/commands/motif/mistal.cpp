// Mistal: modules of K motifs found anew in a set of sequences, after their
// repeats are hard-masked.

#include "commands/command_ids.h"
#include "commands/form_blocks.h"
#include "commands/motif/hard_mask.h"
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

constexpr const char* kTool = "Mistal";

class MistalCommand : public Command {
 public:
  int id() const override { return cmd::Mistal; }
  std::string menuText() const override { return "Mistal"; }
  std::string caption() const override { return "Mistal"; }
  // Both tools are listed because Execute runs the hard-mask tool before Mistal on every run.
  std::vector<std::string> tools() const override { return {kTool, kHardMaskTool}; }

  Form DeclareForm() const override {
    Form form;
    form.Add(ItemSourcePair("InputFile", "1. Input", &CKorvanProject::FastaSequences, kFastaFilter));
    form.Add(OutputBox("OutputFile", "2. Output"));
    form.Add(IntegerBox("ModuleLength", "Module Length =", 200)).minimum = 1;
    form.Add(IntegerBox("K", "Motif Number K =", 3)).minimum = 1;
    // The two width boxes are not compared with each other. Each only has a floor of 1, and both
    // reach the tool as entered, with -w and -W.
    form.Add(IntegerBox("MinWidth", "", 5, "<= Motif Width <=")).minimum = 1;
    form.Add(IntegerBox("MaxWidth", "", 40)).minimum = 1;
    form.Add(CheckBox("ForwardOnly", "Search Forward Strand Only", false));
    form.Add(IntegerBox("Iterations", "No. of Iterations =", 2000)).minimum = 1;
    form.Add(RealBox("PostCutoff", "Post. Prob. Cutoff >=", 0.5));
    return form;
  }

  std::optional<std::string> Validate(Form& form, const CommandContext&) override {
    if (auto message = TakeSource(form["InputFile"], "Please specify an input file!", inputPath_)) {
      return message;
    }
    outputPath_ = form["OutputFile"].text;
    if (outputPath_.empty()) return kNoOutput;
    iterations_ = form["Iterations"].number;
    cutoff_ = form["PostCutoff"].real;
    // The checkbox number is 0 or 1, so an unticked box gives -r 1 and a ticked one gives -r 0.
    bothStrands_ = 1 - form["ForwardOnly"].number;
    motifs_ = form["K"].number;
    length_ = form["ModuleLength"].number;
    minWidth_ = form["MinWidth"].number;
    maxWidth_ = form["MaxWidth"].number;
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    // sequences is the path HardMaskedInput returns, so -i names the ".N.fa" file when masking
    // worked and inputPath_ when it did not.
    const std::string sequences = HardMaskedInput(context, inputPath_, outputPath_);
    const std::string line = Sprintf(
        "\"%s%s\" -i %s -o %s -n %d -c %f -r %d -K %d -L %d -w %d -W %d",
        context.installation.toolFolder.c_str(), kTool, QuotePath(sequences).c_str(),
        QuotePath(outputPath_).c_str(), iterations_, cutoff_, bothStrands_, motifs_, length_,
        minWidth_, maxWidth_);
    // A nonzero return stops here, so on failure no output item is added and nothing is opened.
    if (context.project.RunCommand(line, {}, true) != 0) return;
    // The output joins the project as a TXT item named by its file name, and then the desktop's
    // handler opens it.
    context.project.AddOutputItem(types::TXT, 1, FileNameOf(outputPath_), outputPath_);
    OpenFileWithDesktop(context.platform, outputPath_);
  }

 private:
  std::string inputPath_, outputPath_;
  int iterations_ = 0, bothStrands_ = 1, motifs_ = 0, length_ = 0, minWidth_ = 0, maxWidth_ = 0;
  double cutoff_ = 0;
};

}  // namespace

std::unique_ptr<Command> MakeMistalCommand() { return std::make_unique<MistalCommand>(); }

}  // namespace korvan
