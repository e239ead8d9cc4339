// Shift Alignment: each BAR file of aligned reads shifted by a fixed
// number of bases into a new BAR file.

#include "commands/command_ids.h"
#include "commands/form_blocks.h"
#include "commands/sequencing/alignment_commands.h"
#include "install/installation.h"
#include "paths/paths.h"
#include "project/project.h"
#include "text/text.h"

namespace korvan {

namespace {

constexpr const char* kTool = "reads_shift_signal";

class ShiftAlignmentCommand : public Command {
 public:
  int id() const override { return cmd::ShiftAlignment; }
  std::string menuText() const override { return "Shift Alignment"; }
  std::string caption() const override { return "Shift Alignment"; }
  std::vector<std::string> tools() const override { return {kTool}; }

  Form DeclareForm() const override {
    Form form;
    form.Add(FileListBox("1. Choose BAR Files that Contain Alignments",
                         "BAR files (*.bar)|*.bar|All Files (*.*)|*.*||"));
    form.Add(IntegerBox("Offset", "Offset = ", 0, "bp"));
    return form;
  }

  // Nothing to refuse: an empty list runs nothing.
  std::optional<std::string> Validate(Form& form, const CommandContext&) override {
    files_ = FileListOf(form["InputFile"]);
    offset_ = form["Offset"].number;
    return std::nullopt;
  }

  // A file that fails stops only itself; the others still run.
  void Execute(const CommandContext& context) override {
    for (const std::string& input : files_) {
      const std::string line =
          Sprintf("\"%s%s\" -i %s -s %d", context.installation.toolFolder.c_str(), kTool,
                  QuotePath(input).c_str(), offset_);
      if (context.project.RunCommand(line, {}, true) != 0) continue;
      // A refused add shows its own message.
      const std::string output = input + "_C.bar";
      context.project.AddOutputItem(types::BAR, 1, FileNameOf(output), output);
    }
  }

 private:
  std::vector<std::string> files_;
  int offset_ = 0;
};

}  // namespace

std::unique_ptr<Command> MakeShiftAlignmentCommand() {
  return std::make_unique<ShiftAlignmentCommand>();
}

}  // namespace korvan
