// Get Region Overlap Summary: how two or more sets of regions overlap.

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "commands/command_ids.h"
#include "commands/form_blocks.h"
#include "commands/genome/summary_commands.h"
#include "install/installation.h"
#include "paths/paths.h"
#include "platform.h"
#include "project/project.h"
#include "text/text.h"

namespace korvan {

namespace {

constexpr const char* kTool = "interval_overlap";

// Words separated by blanks or tabs. The tool splits its input list the
// same way, so the count it is given must be counted like this too.
int CountWords(std::string_view text) {
  int words = 0;
  bool inWord = false;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\t';
    if (!blank && !inWord) ++words;
    inWord = !blank;
  }
  return words;
}

bool IsFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A chosen file whose path holds a blank would reach the tool as several
// inputs. A project item's path is known; in the typed box such a path shows
// as a run of words that together name an existing file.
std::optional<std::string> PathWithBlank(const std::vector<std::string>& itemPaths,
                                         std::string_view typed) {
  for (const std::string& path : itemPaths) {
    if (path.find_first_of(" \t") != std::string::npos) return path;
  }
  std::vector<std::pair<std::size_t, std::size_t>> words;  // begin, end
  for (std::size_t begin = typed.find_first_not_of(" \t"); begin != std::string_view::npos;) {
    const std::size_t end = std::min(typed.find_first_of(" \t", begin), typed.size());
    words.emplace_back(begin, end);
    begin = typed.find_first_not_of(" \t", end);
  }
  for (std::size_t first = 0; first < words.size(); ++first) {
    for (std::size_t last = first + 1; last < words.size(); ++last) {
      const std::size_t begin = words[first].first;
      if (words[last].second - begin > PATH_MAX) break;  // no file has a longer path
      const std::string run(typed.substr(begin, words[last].second - begin));
      if (IsFile(run)) return run;
    }
  }
  return std::nullopt;
}

class RegionOverlapCommand : public Command {
 public:
  int id() const override { return cmd::GetRegionOverlapSummary; }
  std::string menuText() const override { return "Get Region Overlap Summary"; }
  std::string caption() const override { return "Get Region Overlap Summary"; }
  std::vector<std::string> tools() const override { return {kTool}; }

  Form DeclareForm() const override {
    Form form;
    Field inputs;
    inputs.kind = FieldKind::ItemList;
    inputs.key = "Inputs";
    inputs.label = "Choose input from the current project";
    inputs.query = &CKorvanProject::RegionsCOD;
    form.Add(std::move(inputs));
    Field external;
    external.kind = FieldKind::InputPath;
    external.key = "ExternalFiles";
    external.label = "AND  input from external files";
    external.picker = CodOpenPicker();
    external.picker.multi = true;
    form.Add(std::move(external));
    form.Add(OutputBox("OutputFile", {}, FilePicker("All Files (*.*)|*.*||", {}, false)))
        .label = "Output Path and File Title =";
    form.Add(RealBox("MinOverlap", "Min Overlap (0~1) =", 0));
    return form;
  }

  std::optional<std::string> Validate(Form& form, const CommandContext&) override {
    // Selected items in the order the list shows them, then the typed paths.
    const Field& inputs = form["Inputs"];
    std::vector<std::string> itemPaths;
    std::string list;
    for (const CItem* item : inputs.candidates) {
      if (std::find(inputs.selection.begin(), inputs.selection.end(), item) !=
          inputs.selection.end()) {
        itemPaths.push_back(item->filePath);
        list += item->filePath + " ";
      }
    }
    const std::string& typed = form["ExternalFiles"].text;
    list += typed;
    inputList_ = std::string(Trim(list, " \t\r\n"));
    if (inputList_.empty()) return "Please specify input files!";
    if (const auto path = PathWithBlank(itemPaths, Trim(typed, " \t\r\n"))) {
      return Sprintf("Paths with blanks cannot be passed to the overlap tool: %s", path->c_str());
    }
    inputCount_ = CountWords(inputList_);
    if (inputCount_ < 2) return "Please specify at least two input files!";
    title_ = form["OutputFile"].text;
    if (title_.empty()) return "Please specify an output file!";
    minOverlap_ = std::clamp(form["MinOverlap"].real, 0.0, 1.0);
    return std::nullopt;
  }

  void Execute(const CommandContext& context) override {
    const std::string tool = QuotePath(context.installation.toolFolder + kTool);
    const std::string line =
        Sprintf("%s -n %d -i %s -o %s -p %f", tool.c_str(), inputCount_,
                QuotePath(inputList_).c_str(), QuotePath(title_).c_str(), minOverlap_);
    if (context.project.RunCommand(line, {}, true) != 0) return;
    const std::string counts = title_ + ".counts";
    context.project.AddOutputItem(types::TXT, 1, FileNameOf(counts), counts);
    context.platform.openTable(counts, TableKind::TXT, context.project);
    for (int t = 1; t <= inputCount_; ++t) {
      const std::string overlap = title_ + Sprintf(".overlap%d", t);
      context.project.AddOutputItem(types::TXT, 1, FileNameOf(overlap), overlap);
    }
  }

 private:
  std::string inputList_, title_;
  int inputCount_ = 0;
  double minOverlap_ = 0;
};

}  // namespace

std::unique_ptr<Command> MakeRegionOverlapCommand() {
  return std::make_unique<RegionOverlapCommand>();
}

}  // namespace korvan
