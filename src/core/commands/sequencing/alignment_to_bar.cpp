// Alignment -> BAR: each alignment file, sorted first unless the person
// says otherwise, becomes a signal file and its two strand files.

#include "commands/command_ids.h"
#include "commands/form_blocks.h"
#include "commands/sequencing/alignment_commands.h"
#include "install/installation.h"
#include "paths/paths.h"
#include "platform.h"
#include "project/project.h"
#include "text/text.h"

namespace korvan {

namespace {

constexpr const char* kTool = "reads_to_signal";
constexpr const char* kSortTool = "tsvsort_text";

class AlignmentToBarCommand : public Command {
 public:
  int id() const override { return cmd::AlignmentToBar; }
  std::string menuText() const override { return "Alignment -> BAR"; }
  std::string caption() const override { return "Alignment -> BAR"; }
  // Both tools are listed, although the sort tool runs only while Sort is checked.
  std::vector<std::string> tools() const override { return {kTool, kSortTool}; }
  std::string settingsSection() const override { return "HTSAln2Bar"; }

  Form DeclareForm() const override {
    Form form;
    form.Add(FileListBox("1. Choose Alignment Files",
                         "TXT files (*.txt;*.aln)|*.txt;*.aln|All Files (*.*)|*.*||"));
    const std::string advanced = "2. Advanced Settings";
    form.Add(CheckBox("Sort", "Sorting the input file(s) before conversion", true)).group = advanced;
    form.Add(IntegerBox("AllOffset", "Offset to be added to all reads", 0)).group = advanced;
    form.Add(IntegerBox("RevOffset", "Offset/read length for reverse reads", 0)).group = advanced;
    form.Add(CheckBox("Values", "Include value data from the alignments", false)).group = advanced;
    // Each entry pairs a saved setting's name and kind with the key of the field it belongs to.
    form.settings = {{"RevOffset", Setting::Int, "RevOffset"},
                     {"AllOffset", Setting::Int, "AllOffset"},
                     {"Sort", Setting::Int, "Sort"},
                     {"Values", Setting::Int, "Values"},
                     {"InputFile", Setting::FirstFile, "InputFile"}};
    return form;
  }

  // Nothing to refuse: an empty list runs nothing.
  std::optional<std::string> Validate(Form& form, const CommandContext&) override {
    // Every value is taken here because Validate never refuses; Execute reads only these members,
    // not the form.
    files_ = FileListOf(form["InputFile"]);
    sort_ = form["Sort"].number != 0;
    allOffset_ = form["AllOffset"].number;
    revOffset_ = form["RevOffset"].number;
    values_ = form["Values"].number != 0;
    return std::nullopt;
  }

  // A file that fails stops only itself; the others still run.
  void Execute(const CommandContext& context) override {
    const std::string& tools = context.installation.toolFolder;
    for (const std::string& input : files_) {
      const std::string folder = FolderOf(input);
      std::string source = input;
      if (sort_) {
        // The sort runs in the input's own folder; a nonzero exit reports the file and skips it,
        // so nothing is converted or added for it.
        if (context.project.RunCommand(SortLine(tools, input), folder, true) != 0) {
          context.platform.message(Sprintf("Can't sort file %s!", input.c_str()));
          continue;
        }
        // The conversion then reads the sorted copy, whose path is the input path plus ".sort",
        // e.g. "a.aln.sort".
        source = input + ".sort";
      }
      // Outputs are named from the converted source: "a.aln" sorted gives "a.aln.sort.bar",
      // "a.aln.sort.bar_F.bar" and "a.aln.sort.bar_R.bar".
      const std::string signal = source + ".bar";
      const std::string line =
          Sprintf("\"%s%s\" -i %s -o %s", tools.c_str(), kTool,
                  QuotePath(source).c_str(), QuotePath(signal).c_str());
      // A failed conversion adds none of the three files, and this loop goes on to the next input
      // with no message of its own.
      if (context.project.RunCommand(line, folder, true) != 0) continue;
      for (const std::string& output : {signal, signal + "_F.bar", signal + "_R.bar"}) {
        // The signal file and its two strand files join as BAR items, in that order.
        context.project.AddOutputItem(types::BAR, 1, FileNameOf(output), output);
      }
    }
  }

 private:
  // The offsets and the values flag reach only the sort.
  std::string SortLine(const std::string& tools, const std::string& input) const {
    // Flags are added only for set values: Values on, RevOffset 36 and AllOffset 0 give a line
    // ending -I -o 36 "path", with no -s.
    std::string line = Sprintf("\"%s%s\"", tools.c_str(), kSortTool);
    if (values_) line += " -I";
    if (revOffset_ != 0) line += Sprintf(" -o %i", revOffset_);
    if (allOffset_ != 0) line += Sprintf(" -s %i", allOffset_);
    // The input is escaped inside quotes here, while the conversion line uses QuotePath.
    return line + " \"" + EscapeInQuotes(input) + "\"";
  }

  std::vector<std::string> files_;
  bool sort_ = true, values_ = false;
  int allOffset_ = 0, revOffset_ = 0;
};

}  // namespace

std::unique_ptr<Command> MakeAlignmentToBarCommand() {
  return std::make_unique<AlignmentToBarCommand>();
}

}  // namespace korvan
