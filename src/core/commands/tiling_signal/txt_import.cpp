// Import from TXT: a tab-delimited signal table, sorted by chromosome
// coordinates first unless the person says otherwise, becomes a BAR tiling
// dataset whose workspace file the tool writes and the project merges.

#include "commands/command_ids.h"
#include "commands/form_blocks.h"
#include "commands/tiling_signal/tiling_signal_commands.h"
#include "install/installation.h"
#include "paths/paths.h"
#include "platform.h"
#include "project/project.h"
#include "text/text.h"

namespace korvan {

namespace {

// Both tools are named in tools(), so the tool check reports the command unusable when either is
// missing, even if sorting will be switched off.
constexpr const char* kTool = "array_txt2signal";
constexpr const char* kSortTool = "tsvsort";

// DeclareForm and Validate look fields up by these keys, so the two must use the same ones.
constexpr const char* kSource = "Source";
constexpr const char* kProjectPath = "ProjectFile";
constexpr const char* kSort = "Sort";

class TxtImportCommand : public Command {
 public:
  int id() const override { return cmd::ImportTxt; }
  std::string menuText() const override { return "Import from TXT"; }
  std::string caption() const override { return "Convert Text File to BAR Tiling Project"; }
  std::vector<std::string> tools() const override { return {kTool, kSortTool}; }

  Form DeclareForm() const override {
    Form form;
    form.Add(TxtSourcePair(kSource, "1. Choose Source Text File (tab-delimited)",
                           "Tab-delimited Text File (*.txt)|*.txt|All Files (*.*)|*.*||"));
    Picker projectPicker;
    projectPicker.filter = "Tab-delimited Text File (*.kvs)|*.kvs|All Files (*.*)|*.*||";
    projectPicker.defaultExt = "kvs";
    form.Add(OutputBox(kProjectPath, "2. Save BAR Project To", projectPicker));
    form.Add(CheckBox(kSort, "Sort input according to chromosome coordinates before conversion", true));
    return form;
  }

  // Validate copies the form's values into the members that Execute reads, so Validate has to
  // succeed before Execute runs.
  std::optional<std::string> Validate(Form& form, const CommandContext&) override {
    const auto source = SourcePath(form[kSource]);
    if (!source || source->empty()) return "Please specify a collection of genomic regions!";
    source_ = *source;
    projectPath_ = form[kProjectPath].text;
    if (projectPath_.empty()) return "Please specify an output file!";
    // A nonzero number means the box is checked.
    sort_ = form[kSort].number != 0;
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    // The project is marked modified before any tool runs, so it stays marked even when a tool
    // fails.
    context.project.setModified();
    const std::string& tools = context.installation.toolFolder;
    std::string input = source_;
    if (sort_) {
      // Both paths quoted, so a path with a blank stays one argument.
      const std::string sorted = source_ + ".sort";
      const std::string line = Sprintf("\"%s%s\" %s %s", tools.c_str(), kSortTool,
                                       QuotePath(source_).c_str(), QuotePath(sorted).c_str());
      // A failed sort stops the command, so an unsorted table is never converted while sorting was
      // asked for.
      if (context.project.RunCommand(line, {}, true) != 0) {
        context.platform.message("Error: cannot sort the input file!");
        return;
      }
      input = sorted;
    }
    // A project path without a folder is written in the current one.
    const std::string folder = FolderPathOrDot(FolderOf(projectPath_));
    // The tool gets the project's folder through -d and only the file name through -o, and it is
    // started in that folder.
    const std::string line = Sprintf("\"%s%s\" -i %s -d %s -o %s", tools.c_str(), kTool,
                                     QuotePath(input).c_str(), QuotePath(folder).c_str(),
                                     QuotePath(FileNameOf(projectPath_)).c_str());
    // The workspace file is merged into the open project only after a zero exit; otherwise the
    // command returns without a message of its own.
    if (context.project.RunCommand(line, FolderOf(projectPath_), true) != 0) return;
    context.project.MergeWorkspace(projectPath_);
  }

 private:
  std::string source_, projectPath_;
  // Starts true, like the sort box's initial state.
  bool sort_ = true;
};

}  // namespace

std::unique_ptr<Command> MakeTxtImportCommand() { return std::make_unique<TxtImportCommand>(); }

}  // namespace korvan
