// Module Detection > From Motif Mapping Result: clusters of motif sites that
// lie within one window of each other.

#include "commands/command_ids.h"
#include "commands/form_blocks.h"
#include "commands/motif/motif_blocks.h"
#include "commands/motif/motif_commands.h"
#include "install/installation.h"
#include "paths/paths.h"
#include "platform.h"
#include "project/project.h"
#include "text/text.h"

namespace korvan {

namespace {

// Appended to the installation's tool folder to form the quoted program path.
constexpr const char* kTool = "sitescan_clusters";

class SiteClustersCommand : public Command {
 public:
  int id() const override { return cmd::ModuleFromMapping; }
  std::string menuText() const override { return "From Motif Mapping Result"; }
  std::string caption() const override { return "Get TFBS Clusters"; }
  std::vector<std::string> tools() const override { return {kTool}; }

  Form DeclareForm() const override {
    Form form;
    form.Add(CodSourcePair("InputFile", "1. Input Genomic Coordinates (COD)",
                           "Or, from external files", CodOpenPicker()));
    form.Add(OutputBox("OutputFile", "2. Output", CodSavePicker()));
    form.Add(IntegerBox("WindowSize", "Window Size = ", 500, "bp")).minimum = 1;
    return form;
  }

  // Checks the input, then the output, stopping at the first that is missing. The window needs no
  // check here because its box has a minimum of 1.
  std::optional<std::string> Validate(Form& form, const CommandContext&) override {
    if (auto message = TakeSource(form["InputFile"], "Please specify a region!", inputPath_)) {
      return message;
    }
    outputPath_ = form["OutputFile"].text;
    if (outputPath_.empty()) return kNoOutput;
    window_ = form["WindowSize"].number;
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    // Example: a window of 500 gives "-w 500". Both paths pass through QuotePath.
    const std::string line =
        Sprintf("\"%s%s\" -i %s -o %s -w %d -r 0",
                context.installation.toolFolder.c_str(), kTool, QuotePath(inputPath_).c_str(),
                QuotePath(outputPath_).c_str(), window_);
    // A nonzero return from RunCommand ends the command, so no table is added or opened.
    if (context.project.RunCommand(line, {}, true) != 0) return;
    // The output first, then the clusters the tool writes beside it.
    for (const std::string& table : {outputPath_, outputPath_ + ".cluster.cod"}) {
      // Each table is added as a COD item named after its file, then opened as a COD table. For
      // example, output "x.cod" also yields "x.cod.cluster.cod".
      context.project.AddOutputItem(types::COD, 1, FileNameOf(table), table);
      context.platform.openTable(table, TableKind::COD, context.project);
    }
  }

 private:
  std::string inputPath_, outputPath_;
  int window_ = 0;
};

}  // namespace

std::unique_ptr<Command> MakeSiteClustersCommand() { return std::make_unique<SiteClustersCommand>(); }

}  // namespace korvan
