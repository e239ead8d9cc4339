// Quantile (TXT): quantile normalisation of the value columns of a
// tab-delimited table, truncated to bounds and optionally on a log2 scale.

#include "commands/command_ids.h"
#include "commands/form_blocks.h"
#include "commands/tiling_signal/tiling_signal_commands.h"
#include "install/installation.h"
#include "paths/paths.h"
#include "project/project.h"
#include "text/text.h"

namespace korvan {

namespace {

// Runs one normalisation tool on one table. Validate reads the input from a source pair and the
// output path, refusing either when it is empty, and copies the column skip, the bounds and the
// log2 choice into members. Execute builds one command line from those members, runs the tool, and
// adds the output table only when the tool returns zero.
constexpr const char* kTool = "array_qnorm";

constexpr const char* kInput = "Input";
constexpr const char* kOutput = "OutputFile";

class QuantileTxtCommand : public Command {
 public:
  int id() const override { return cmd::QuantileTxt; }
  std::string menuText() const override { return "Quantile (TXT)"; }
  std::string caption() const override {
    return "Quantile Normalization (Tab-delimited TXT As Input)";
  }
  std::vector<std::string> tools() const override { return {kTool}; }

  Form DeclareForm() const override {
    Form form;
    // The input is a source pair, read back through SourcePath, which may give no path at all.
    form.Add(TxtSourcePair(kInput, "1. Input",
                           "Tab-delimited Text file (*.txt)|*.txt|All Files (*.*)|*.*||"));
    form.Add(OutputBox(kOutput, "2. Output", TxtSavePicker()));
    form.Add(IntegerBox("SkipColumns", "Skip the first ", 2, "columns"));
    form.Add(RealBox("LowerBound", "Truncation lower bound = ", -1000000.0));
    form.Add(RealBox("UpperBound", "Truncation upper bound = ", 1000000.0));
    form.Add(CheckBox("Log2", "Take log2 before normalization", false));
    return form;
  }

  std::optional<std::string> Validate(Form& form, const CommandContext&) override {
    const auto input = SourcePath(form[kInput]);
    // No path and an empty path are refused alike, and before the output path is looked at.
    if (!input || input->empty()) return "Please specify an input file!";
    input_ = *input;
    output_ = form[kOutput].text;
    if (output_.empty()) return "Please specify an output file!";
    skipColumns_ = form["SkipColumns"].number;
    lower_ = form["LowerBound"].real;
    upper_ = form["UpperBound"].real;
    // Any nonzero check-box value is passed to the tool as 1.
    log2_ = form["Log2"].number != 0 ? 1 : 0;
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    // With the defaults the line ends in -c 2 -l -1000000.000000 -u 1000000.000000 -t 0, since %f
    // writes six decimals; both paths are quoted.
    const std::string line = Sprintf(
        "\"%s%s\" -i %s -o %s -c %d -l %f -u %f -t %d",
        context.installation.toolFolder.c_str(), kTool, QuotePath(input_).c_str(),
        QuotePath(output_).c_str(), skipColumns_, lower_, upper_, log2_);
    // A nonzero exit adds nothing, so only a successful run puts the output table into the project
    // as a text item.
    if (context.project.RunCommand(line, {}, true) != 0) return;
    context.project.AddOutputItem(types::TXT, 1, FileNameOf(output_), output_);
  }

 private:
  std::string input_, output_;
  int skipColumns_ = 2, log2_ = 0;
  double lower_ = 0, upper_ = 0;
};

}  // namespace

std::unique_ptr<Command> MakeQuantileTxtCommand() {
  return std::make_unique<QuantileTxtCommand>();
}

}  // namespace korvan
